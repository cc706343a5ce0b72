#pragma once
// The names in one folder that match a pattern, read through FindFirstFileA and FindNextFileA
// and closed on every way out. A folder that cannot be listed is an error, never an empty one.

#include <string>

#include "FileLayer.h"

namespace ModKestrovane {

class FolderEntries {
public:
    // Starts the listing; throws RunTimeError when the folder cannot be read.
    explicit FolderEntries(const std::string& pattern);
    ~FolderEntries();
    FolderEntries(const FolderEntries&) = delete;
    FolderEntries& operator=(const FolderEntries&) = delete;

    // The next entry, or nullptr at the end; throws RunTimeError when the listing fails part way.
    const FileLayer::WIN32_FIND_DATAA* Next();

private:
    FileLayer::WIN32_FIND_DATAA m_data;
    FileLayer::HANDLE m_handle;
    std::string m_pattern;
    bool m_first = true;
};

}  // namespace ModKestrovane

#pragma once
// A file held open by the engine for the length of one routine. Every file the engine opens is
// opened the same way: read and write access, no sharing, opened if it exists and created if
// not, never truncated. The destructor closes it, so every way out of a routine closes it.

#include <string>

#include "FileLayer.h"

namespace ModKestrovane {

// The one way the engine opens a file; INVALID_HANDLE_VALUE when it cannot.
FileLayer::HANDLE OpenEngineFile(const std::string& path);

class OpenedFile {
public:
    // Opens the file; throws FileLayer::RunTimeError naming the path when it cannot.
    explicit OpenedFile(const std::string& path);
    ~OpenedFile();

    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;

    FileLayer::HANDLE Handle() const { return m_handle; }
    void Close();

private:
    FileLayer::HANDLE m_handle = FileLayer::INVALID_HANDLE_VALUE;
};

}  // namespace ModKestrovane

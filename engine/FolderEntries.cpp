/*
 * Walks a folder listing one entry at a time: opening the search already fetches the first match,
 * so Next hands that one out before it asks the system for more, through one shared buffer.
 */
#include "FolderEntries.h"

#include "OpenedFile.h"

namespace ModKestrovane {

using namespace FileLayer;

FolderEntries::FolderEntries(const std::string& pattern)
    : m_handle(FindFirstFileA(pattern.c_str(), &m_data))
    , m_pattern(pattern)
{
    // Nothing matching is an empty listing; a missing folder or any other error is not.
    if (m_handle == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_NOT_FOUND)
        ThrowLastError("FindFirstFileA", pattern);
}

FolderEntries::~FolderEntries()
{
    if (m_handle != INVALID_HANDLE_VALUE)
        FindClose(m_handle);
}

const WIN32_FIND_DATAA* FolderEntries::Next()
{
    if (m_handle == INVALID_HANDLE_VALUE)
        return nullptr;
    if (m_first) {
        m_first = false;
        return &m_data;
    }
    // This overwrites the entry returned before, so a caller must copy what it still needs first.
    if (FindNextFileA(m_handle, &m_data) != 0)
        return &m_data;
    if (GetLastError() != ERROR_NO_MORE_FILES)
        ThrowLastError("FindNextFileA", m_pattern);
    return nullptr;
}

}  // namespace ModKestrovane

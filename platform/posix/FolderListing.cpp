// FindFirstFileA, FindNextFileA and FindClose on POSIX: the folder is read whole when the
// listing starts, so a failure shows there; the names are matched as the host compares them,
// case-sensitively. The pattern's "*" and "?" are the only wildcards ("[" is an ordinary character).
#include "FileLayer.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "HostFile.h"

namespace FileLayer {

namespace {

thread_local DWORD t_lastError = 0;

// Errors that have no Win32 number of their own here keep the host's, marked as such.
constexpr DWORD HostErrorMark = 0x20000000u;

DWORD ErrorFromErrno(int error)
{
    return error == ENOENT ? ERROR_FILE_NOT_FOUND : HostErrorMark | static_cast<DWORD>(error);
}

bool MatchesWildcards(std::string_view pattern, std::string_view name)
{
    // Iterative matching with one remembered "*": linear in practice, no recursion.
    std::size_t p = 0, n = 0, starAt = std::string_view::npos, resumeAt = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            resumeAt = n;
        } else if (starAt != std::string_view::npos) {
            p = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

struct Listing {
    std::vector<WIN32_FIND_DATAA> entries;
    std::size_t next = 0;
};

WIN32_FIND_DATAA DescribeEntry(const std::string& folder, const char* name)
{
    WIN32_FIND_DATAA data;
    std::strncpy(data.cFileName, name, MAX_PATH - 1);
    struct stat status {};
    // Through links: a link to a file is that file; a dangling link or a pipe is no ordinary file.
    if (stat((folder + "/" + name).c_str(), &status) != 0)
        data.dwFileAttributes = FILE_ATTRIBUTE_DEVICE;
    else if (S_ISDIR(status.st_mode))
        data.dwFileAttributes = FILE_ATTRIBUTE_DIRECTORY;
    else if (!S_ISREG(status.st_mode))
        data.dwFileAttributes = FILE_ATTRIBUTE_DEVICE;
    else
        data.dwFileAttributes = Posix::IsReadOnly(status) ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL;
    if (S_ISREG(status.st_mode)) {
        const auto size = static_cast<std::uint64_t>(status.st_size);
        data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
        data.nFileSizeLow = static_cast<DWORD>(size);
    }
    return data;
}

bool ReadFolder(const std::string& folder, std::string_view pattern, Listing& listing)
{
    DIR* directory = opendir(folder.c_str());
    if (directory == nullptr)
        return false;
    for (;;) {
        errno = 0;
        const dirent* entry = readdir(directory);
        if (entry == nullptr)
            break;
        const std::string_view name = entry->d_name;
        if (name == "." || name == ".." || name.size() >= MAX_PATH || !MatchesWildcards(pattern, name))
            continue;
        listing.entries.push_back(DescribeEntry(folder, entry->d_name));
    }
    const int readError = errno;
    const bool closed = closedir(directory) == 0;
    if (readError != 0) {
        errno = readError;
        return false;
    }
    return closed;
}

}  // namespace

HANDLE FindFirstFileA(const char* fileName, WIN32_FIND_DATAA* findData)
{
    std::string hostPattern;
    try {
        hostPattern = fileName == nullptr ? "" : HostPathFromWindows(fileName);
    } catch (const RunTimeError&) {
    }
    const std::size_t slash = hostPattern.rfind('/');
    if (findData == nullptr || slash == std::string::npos || slash + 1 == hostPattern.size()) {
        t_lastError = HostErrorMark | EINVAL;
        return INVALID_HANDLE_VALUE;
    }
    const std::string folder = slash == 0 ? "/" : hostPattern.substr(0, slash);
    auto listing = std::make_unique<Listing>();
    if (!ReadFolder(folder, std::string_view(hostPattern).substr(slash + 1), *listing)) {
        t_lastError = ErrorFromErrno(errno);
        return INVALID_HANDLE_VALUE;
    }
    if (listing->entries.empty()) {
        t_lastError = ERROR_FILE_NOT_FOUND;
        return INVALID_HANDLE_VALUE;
    }
    *findData = listing->entries[listing->next++];
    return listing.release();
}

BOOL FindNextFileA(HANDLE findFile, WIN32_FIND_DATAA* findData)
{
    auto* listing = static_cast<Listing*>(findFile);
    if (findFile == INVALID_HANDLE_VALUE || listing == nullptr || findData == nullptr) {
        t_lastError = HostErrorMark | EINVAL;
        return 0;
    }
    if (listing->next == listing->entries.size()) {
        t_lastError = ERROR_NO_MORE_FILES;
        return 0;
    }
    *findData = listing->entries[listing->next++];
    return 1;
}

BOOL FindClose(HANDLE findFile)
{
    if (findFile == INVALID_HANDLE_VALUE || findFile == nullptr)
        return 0;
    delete static_cast<Listing*>(findFile);
    return 1;
}

DWORD GetLastError()
{
    return t_lastError;
}

}  // namespace FileLayer

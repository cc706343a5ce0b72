// FindFirstFileA, FindNextFileA and FindClose on POSIX: the folder is read whole when the
// listing starts, so a failure shows there (a name that cannot be looked at fails the listing); the names are matched as the host compares them,
// case-sensitively, and given in their Windows form (HostNames.h). The pattern's "*" and "?" are
// the only wildcards ("[" is an ordinary character).
#include "FileLayer.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "HostFile.h"
#include "HostNames.h"

namespace FileLayer {

namespace {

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

enum class Described { Entry, Vanished, Failed };

// What one name of the folder is. Through links: a link to a file is that file; a dangling link,
// a loop of links or a pipe is no ordinary file. A name removed since the folder was read is
// Vanished; a name that cannot be looked at is a failure of the listing (errno set), never
// taken for "no such piece".
Described DescribeEntry(const std::string& folder, const char* name, const std::string& windowsName,
                        WIN32_FIND_DATAA& data)
{
    data = WIN32_FIND_DATAA{};
    std::strncpy(data.cFileName, windowsName.c_str(), MAX_PATH - 1);
    const std::string path = folder + "/" + name;
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        if (errno == ELOOP) {
            data.dwFileAttributes = FILE_ATTRIBUTE_DEVICE;
            return Described::Entry;
        }
        if (errno != ENOENT)
            return Described::Failed;
        struct stat link {};
        if (lstat(path.c_str(), &link) == 0) {
            data.dwFileAttributes = FILE_ATTRIBUTE_DEVICE;  // a dangling link
            return Described::Entry;
        }
        return errno == ENOENT ? Described::Vanished : Described::Failed;
    }
    if (S_ISDIR(status.st_mode))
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
    return Described::Entry;
}

// Reads the matching names of the folder. False, with the last error set, when the folder or
// one of its names cannot be read.
bool ReadFolder(const std::string& folder, std::string_view pattern, Listing& listing)
{
    // Opened as every file of the layer is, never on a standard stream's descriptor.
    const int fd = Posix::OpenHostName(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK);
    DIR* directory = fd < 0 ? nullptr : fdopendir(fd);
    if (directory == nullptr) {
        const int reason = errno;
        if (fd >= 0)
            close(fd);
        Posix::SetLastErrorCode(reason == ENOENT || reason == ENOTDIR ? ERROR_PATH_NOT_FOUND : Posix::ErrorCodeOf(reason));
        return false;
    }
    int failure = 0;
    for (;;) {
        errno = 0;
        const dirent* entry = readdir(directory);
        if (entry == nullptr) {
            failure = errno;
            break;
        }
        const std::string_view name = entry->d_name;
        if (name == "." || name == ".." || !MatchesWildcards(pattern, name))
            continue;
        // Given in its Windows form; a name that has none cannot be one the engine asked for.
        const std::optional<std::string> windowsName = Posix::WindowsNameOf(name);
        if (!windowsName || windowsName->size() >= MAX_PATH)
            continue;
        WIN32_FIND_DATAA data;
        const Described described = DescribeEntry(folder, entry->d_name, *windowsName, data);
        if (described == Described::Failed) {
            failure = errno;
            break;
        }
        if (described == Described::Entry)
            listing.entries.push_back(data);
    }
    const bool closed = closedir(directory) == 0;
    if (failure == 0 && !closed)
        failure = errno;
    if (failure != 0) {
        Posix::SetLastErrorCode(Posix::ErrorCodeOf(failure));
        return false;
    }
    return true;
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
        Posix::Failed(EINVAL);
        return INVALID_HANDLE_VALUE;
    }
    const std::string folder = slash == 0 ? "/" : hostPattern.substr(0, slash);
    auto listing = std::make_unique<Listing>();
    if (!ReadFolder(folder, std::string_view(hostPattern).substr(slash + 1), *listing))
        return INVALID_HANDLE_VALUE;
    if (listing->entries.empty()) {
        Posix::SetLastErrorCode(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    *findData = listing->entries[listing->next++];
    return listing.release();
}

BOOL FindNextFileA(HANDLE findFile, WIN32_FIND_DATAA* findData)
{
    auto* listing = static_cast<Listing*>(findFile);
    if (findFile == INVALID_HANDLE_VALUE || listing == nullptr || findData == nullptr) {
        return Posix::Failed(EINVAL);
    }
    if (listing->next == listing->entries.size()) {
        Posix::SetLastErrorCode(ERROR_NO_MORE_FILES);
        return 0;
    }
    *findData = listing->entries[listing->next++];
    return 1;
}

BOOL FindClose(HANDLE findFile)
{
    if (findFile == INVALID_HANDLE_VALUE || findFile == nullptr)
        return Posix::Failed(EINVAL);
    delete static_cast<Listing*>(findFile);
    return 1;
}

}  // namespace FileLayer

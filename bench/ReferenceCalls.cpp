/*
 * Wraps POSIX file calls so that a failure becomes a SystemCallError holding the call, the path
 * and the system's error text. A file's life runs from OpenHeld, which returns a locked
 * descriptor, through ReadUpTo, WriteAll and FlushToDisk to CloseFile or CloseWritten. Descriptors
 * are plain ints with no owning object, so the caller must close them on its exception paths too.
 */
#include "ReferenceCalls.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace BenchReference {

SystemCallError::SystemCallError(const std::string& call, const std::string& path, int error)
    : std::runtime_error(call + "(\"" + path + "\"): " + std::strerror(error))
{
}

// The lock belongs to this open of the file and ends when the descriptor is closed. A second
// OpenHeld of the same file, even in the same process, throws instead of waiting, because LOCK_NB
// makes flock fail at once.
int OpenHeld(const std::string& path, int flags)
{
    int fd;
    do {
        fd = open(path.c_str(), flags | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        throw SystemCallError("open", path, errno);
    int locked;
    do {
        locked = flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        // Saved first, since close may overwrite errno.
        const int error = errno;
        close(fd);
        throw SystemCallError("flock", path, error);
    }
    return fd;
}

void CloseFile(int fd)
{
    close(fd);
}

void CloseWritten(int fd, const std::string& path)
{
    if (close(fd) != 0)
        throw SystemCallError("close", path, errno);
}

std::size_t CountNamesStartingWith(const std::string& folder, const std::string& prefix)
{
    DIR* directory = opendir(folder.c_str());
    if (directory == nullptr)
        throw SystemCallError("opendir", folder, errno);
    std::size_t count = 0;
    // The prefix "a.zip Disk " counts "a.zip Disk 1" and "a.zip Disk 12" but not "a.zip".
    while (const dirent* entry = readdir(directory))
        if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) == 0)
            ++count;
    closedir(directory);
    return count;
}

void ReplaceAndFlushFolder(const std::string& from, const std::string& to, const std::string& folder)
{
    if (rename(from.c_str(), to.c_str()) != 0)
        throw SystemCallError("rename", to, errno);
    // The new name is an entry of the folder, so the folder itself is flushed to make the rename
    // last through a crash.
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        throw SystemCallError("open", folder, errno);
    const bool flushed = fsync(fd) == 0;
    close(fd);
    if (!flushed)
        throw SystemCallError("fsync", folder, errno);
}

bool IsOrdinaryFile(const std::string& path)
{
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        // A missing name, or a parent that is not a folder, means false; other failures, such as
        // denied access, throw.
        if (errno == ENOENT || errno == ENOTDIR)
            return false;
        throw SystemCallError("stat", path, errno);
    }
    return S_ISREG(status.st_mode);
}

off_t LengthOf(const std::string& path)
{
    struct stat status {};
    if (stat(path.c_str(), &status) != 0)
        throw SystemCallError("stat", path, errno);
    return status.st_size;
}

void RemoveFile(const std::string& path)
{
    if (unlink(path.c_str()) != 0)
        throw SystemCallError("unlink", path, errno);
}

std::size_t ReadUpTo(int fd, unsigned char* buffer, std::size_t count, const std::string& path)
{
    std::size_t total = 0;
    while (total < count) {
        const ssize_t got = read(fd, buffer + total, count - total);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw SystemCallError("read", path, errno);
        // At the end of the file the total stays below count, and is 0 when nothing was left to
        // read.
        if (got == 0)
            break;
        total += static_cast<std::size_t>(got);
    }
    return total;
}

void WriteAll(int fd, const unsigned char* buffer, std::size_t count, const std::string& path)
{
    std::size_t total = 0;
    while (total < count) {
        const ssize_t put = write(fd, buffer + total, count - total);
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            throw SystemCallError("write", path, errno);
        total += static_cast<std::size_t>(put);
    }
}

void FlushToDisk(int fd, const std::string& path)
{
    if (fsync(fd) != 0)
        throw SystemCallError("fsync", path, errno);
}

}  // namespace BenchReference

// The run-time library's file length, existence test and delete on POSIX, each raising
// RunTimeError where the original raises a run-time error.
#include "FileLayer.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "HostFile.h"

namespace FileLayer {

namespace {

[[noreturn]] void Fail(std::string_view operation, const std::string& path, int error)
{
    throw RunTimeError(operation, path, std::strerror(error));
}

// Whether another handle holds the file: Windows refuses to delete an open file.
bool IsHeld(const std::string& hostPath)
{
    const int fd = open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(fd);
    return held;
}

}  // namespace

std::int64_t FileLen(const std::string& path)
{
    const std::string hostPath = HostPathFromWindows(path);
    struct stat status {};
    if (stat(hostPath.c_str(), &status) != 0)
        Fail("FileLen", path, errno);
    if (!S_ISREG(status.st_mode))
        throw RunTimeError("FileLen", path, "not an ordinary file");
    return static_cast<std::int64_t>(status.st_size);
}

bool FileExists(const std::string& path)
{
    const std::string hostPath = HostPathFromWindows(path);
    struct stat status {};
    if (stat(hostPath.c_str(), &status) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return false;
        Fail("FileExists", path, errno);
    }
    return S_ISREG(status.st_mode);
}

void Kill(const std::string& path)
{
    const std::string hostPath = HostPathFromWindows(path);
    struct stat status {};
    if (lstat(hostPath.c_str(), &status) != 0)
        Fail("Kill", path, errno);
    if (S_ISDIR(status.st_mode))
        throw RunTimeError("Kill", path, "a folder, not a file");
    if (S_ISREG(status.st_mode)) {
        if (Posix::IsReadOnly(status))
            throw RunTimeError("Kill", path, "the file is read-only");
        if (IsHeld(hostPath))
            throw RunTimeError("Kill", path, "the file is in use");
    }
    if (unlink(hostPath.c_str()) != 0)
        Fail("Kill", path, errno);
}

}  // namespace FileLayer

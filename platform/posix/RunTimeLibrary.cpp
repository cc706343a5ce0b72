// The run-time library's file length, existence test and delete on POSIX, each raising
// RunTimeError where the original raises a run-time error.
#include "FileLayer.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "HostFile.h"

namespace FileLayer {

namespace {

[[noreturn]] void Fail(std::string_view operation, const std::string& path, int error)
{
    throw RunTimeError(operation, path, ErrorText(Posix::ErrorCodeOf(error)), Posix::ErrorCodeOf(error));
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
        // A name too long for the system (ENAMETOOLONG) is no answer: it may be there.
        if (errno == ENOENT || errno == ENOTDIR)
            return false;
        Fail("FileExists", path, errno);
    }
    return S_ISREG(status.st_mode);
}

namespace Posix {

struct stat KillableStatus(const std::string& path, const std::string& hostPath)
{
    struct stat status {};
    if (lstat(hostPath.c_str(), &status) != 0)
        Fail("Kill", path, errno);
    if (S_ISDIR(status.st_mode))
        throw RunTimeError("Kill", path, "a folder, not a file");
    if (!S_ISREG(status.st_mode))
        return status;  // a link, a FIFO, a device: only its name goes, which nobody holds
    if (IsReadOnly(status))
        throw RunTimeError("Kill", path, "the file is read-only");
    switch (HoldingOf(hostPath.c_str())) {
    case Holding::Free:
        break;
    case Holding::Held:
        throw RunTimeError("Kill", path, "the file is in use");
    case Holding::Unknown:
        if (errno == EINTR)  // a stop broke the check off
            Fail("Kill", path, errno);
        throw RunTimeError("Kill", path, std::string("it cannot be told whether the file is in use: ")
                                             + std::strerror(errno));
    }
    return status;
}

}  // namespace Posix

void Kill(const std::string& path)
{
    const std::string hostPath = HostPathFromWindows(path);
    Posix::KillableStatus(path, hostPath);
    if (unlink(hostPath.c_str()) != 0)
        Fail("Kill", path, errno);
}

void FlushFolder(const std::string& folderPath)
{
    if (!Posix::FlushHostFolder(HostPathFromWindows(folderPath)))
        Fail("FlushFolder", folderPath, errno);
}

}  // namespace FileLayer

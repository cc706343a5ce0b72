#include "HostFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace FileLayer::Posix {

Holding HoldingOf(const char* hostPath)
{
    const int fd = open(hostPath, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return Holding::Unknown;
    int locked;
    do {
        locked = flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    const int reason = errno;
    const Holding holding = locked == 0 ? Holding::Free : (reason == EWOULDBLOCK ? Holding::Held : Holding::Unknown);
    close(fd);  // also lets go of the lock just taken
    errno = reason;
    return holding;
}

bool FlushHostFolder(const std::string& hostFolder)
{
    int fd;
    do {
        fd = open(hostFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;
    const bool flushed = fsync(fd) == 0;
    const int reason = errno;
    const bool closed = close(fd) == 0;
    if (!flushed)
        errno = reason;
    return flushed && closed;
}

}  // namespace FileLayer::Posix

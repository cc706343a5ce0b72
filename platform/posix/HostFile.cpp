#include "HostFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "Interruption.h"

namespace FileLayer::Posix {

bool RetryAfterSignal()
{
    return errno == EINTR && !InterruptionRequested();
}

namespace {

// Moves a descriptor below 3 to the lowest free one above the standard streams.
int AboveStandardStreams(int fd)
{
    if (fd < 0 || fd > STDERR_FILENO)
        return fd;
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    const int reason = errno;
    close(fd);
    errno = reason;
    return moved;
}

}  // namespace

int OpenHostName(const char* hostPath, int flags, mode_t mode)
{
    int fd;
    do {
        fd = open(hostPath, flags | O_CLOEXEC, mode);
    } while (fd < 0 && RetryAfterSignal());
    const int created = (flags & (O_CREAT | O_EXCL)) == (O_CREAT | O_EXCL) ? fd : -1;
    const int moved = AboveStandardStreams(fd);
    if (moved < 0 && created >= 0) {
        const int reason = errno;
        unlink(hostPath);  // made here, and never handed out: an empty file could pass for a piece
        errno = reason;
    }
    return moved;
}

bool FlushToMedium(int fd)
{
    int synced;
    do {
#ifdef F_FULLFSYNC
        synced = fcntl(fd, F_FULLFSYNC);
        if (synced != 0 && errno != EINTR)
            synced = fsync(fd);  // a file system without it
#else
        synced = fsync(fd);
#endif
    } while (synced != 0 && RetryAfterSignal());
    return synced == 0;
}

Holding HoldingOf(const char* hostPath)
{
    const int fd = OpenHostName(hostPath, O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return Holding::Unknown;
    int locked;
    do {
        locked = flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && RetryAfterSignal());
    const int reason = errno;
    const Holding holding = locked == 0 ? Holding::Free : (reason == EWOULDBLOCK ? Holding::Held : Holding::Unknown);
    close(fd);  // also lets go of the lock just taken
    errno = reason;
    return holding;
}

bool FlushHostFolder(const std::string& hostFolder)
{
    const int fd = OpenHostName(hostFolder.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK);
    if (fd < 0)
        return false;
    const bool flushed = FlushToMedium(fd);
    const int reason = errno;
    const bool closed = close(fd) == 0;
    if (!flushed)
        errno = reason;
    return flushed && closed;
}

}  // namespace FileLayer::Posix

/*
 * Makes host calls again when a signal breaks them off, until a stop is asked for, and keeps the
 * errno of a failed lock or flush past the close.
 */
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

Holding HoldingOf(const char* hostPath)
{
    int fd;
    do {
        fd = open(hostPath, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    } while (fd < 0 && RetryAfterSignal());
    if (fd < 0)
        return Holding::Unknown;
    int locked;
    do {
        // The lock belongs to this open of the file, so one taken through another open, even in
        // this process, gives EWOULDBLOCK.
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
    int fd;
    do {
        fd = open(hostFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && RetryAfterSignal());
    if (fd < 0)
        return false;
    int synced;
    do {
        synced = fsync(fd);
    } while (synced != 0 && RetryAfterSignal());
    const bool flushed = synced == 0;
    const int reason = errno;
    const bool closed = close(fd) == 0;
    // The errno of a failed fsync outlives the close; when only the close fails, its own stands.
    if (!flushed)
        errno = reason;
    return flushed && closed;
}

}  // namespace FileLayer::Posix

/*
 * Tells whether a file is held by trying, without waiting, to take an exclusive flock through a
 * descriptor of its own.
 */
#include "HostFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace FileLayer::Posix {

Holding HoldingOf(const char* hostPath)
{
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer.
    const int fd = open(hostPath, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return Holding::Unknown;
    int locked;
    do {
        locked = flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    const Holding holding = locked == 0 ? Holding::Free : (errno == EWOULDBLOCK ? Holding::Held : Holding::Unknown);
    close(fd);  // also lets go of the lock just taken
    return holding;
}

}  // namespace FileLayer::Posix

/*
 * Forks a child that locks the file, reports the outcome as one byte on the first pipe, and then
 * waits on the second until the parent closes its end.
 */
#include "HeldFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

HeldFile::HeldFile(const std::string& hostPath)
{
    int ready[2];
    int release[2];
    if (pipe(ready) != 0 || pipe(release) != 0)
        throw std::runtime_error("pipe failed");
    m_child = fork();
    if (m_child < 0)
        throw std::runtime_error("fork failed");
    if (m_child == 0) {
        close(ready[0]);
        close(release[1]);
        const int fd = open(hostPath.c_str(), O_RDONLY);
        const char status = (fd >= 0 && flock(fd, LOCK_EX) == 0) ? 'y' : 'n';
        (void)!::write(ready[1], &status, 1);
        char ignored;
        // Ends when read returns 0, once no write end of the pipe is open.
        while (::read(release[0], &ignored, 1) > 0) {
        }
        _exit(0);
    }
    // With this copy closed, a child that dies before reporting gives end of file below, not an
    // endless wait.
    close(ready[1]);
    close(release[0]);
    m_release = release[1];
    m_processId = static_cast<std::uint32_t>(m_child);
    char status = 'n';
    const bool heard = ::read(ready[0], &status, 1) == 1;
    close(ready[0]);
    if (!heard || status != 'y')
        throw std::runtime_error("the holding process could not lock " + hostPath);
}

HeldFile::~HeldFile()
{
    close(m_release);
    waitpid(m_child, nullptr, 0);
}

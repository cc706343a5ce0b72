// The process id and whether a process runs, on POSIX: kill(2) with signal 0 sends nothing and
// only asks whether the process exists.
#include "FileLayer.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace FileLayer {

DWORD GetCurrentProcessId()
{
    return static_cast<DWORD>(getpid());
}

bool ProcessIsRunning(DWORD processId)
{
    const auto pid = static_cast<pid_t>(processId);
    if (pid <= 0 || static_cast<DWORD>(pid) != processId)
        return false;  // no process has such an id (0 and below would name groups)
    // EPERM: it runs, as another user's.
    return kill(pid, 0) == 0 || errno != ESRCH;
}

}  // namespace FileLayer

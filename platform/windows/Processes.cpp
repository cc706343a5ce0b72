// The process id and whether a process runs, on Windows (from 2000 on): a process that has ended
// is signalled; an id that names no process cannot be opened at all.
#include "FileLayer.h"

#include <windows.h>

namespace FileLayer {

DWORD GetCurrentProcessId()
{
    return ::GetCurrentProcessId();
}

bool ProcessIsRunning(DWORD processId)
{
    const HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, processId);
    if (process == nullptr)
        return ::GetLastError() != ERROR_INVALID_PARAMETER;  // denied: it runs, as another user's
    const bool running = ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    ::CloseHandle(process);
    return running;
}

}  // namespace FileLayer

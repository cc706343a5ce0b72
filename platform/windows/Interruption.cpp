#include "Interruption.h"

#include <windows.h>

#include <atomic>
#include <csignal>

namespace FileLayer {

namespace {

std::atomic<int> interruptingSignal{0};

// Runs on a thread of its own that the system starts for the console's event.
BOOL WINAPI RememberConsoleEvent(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
        interruptingSignal = SIGINT;
        return TRUE;
    case CTRL_BREAK_EVENT:
        interruptingSignal = SIGTERM;
        return TRUE;
    default:
        return FALSE;  // the console closing or the session ending: the system's own handling
    }
}

}  // namespace

InterruptionGuard::InterruptionGuard()
{
    interruptingSignal = 0;
    ::SetConsoleCtrlHandler(RememberConsoleEvent, TRUE);
}

InterruptionGuard::~InterruptionGuard()
{
    ::SetConsoleCtrlHandler(RememberConsoleEvent, FALSE);
}

bool InterruptionRequested()
{
    return interruptingSignal != 0;
}

int InterruptingSignal()
{
    return interruptingSignal;
}

}  // namespace FileLayer

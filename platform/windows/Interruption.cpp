#include "Interruption.h"

#include <windows.h>

#include <atomic>
#include <csignal>

namespace FileLayer {

namespace {

std::atomic<int> interruptingSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the console's thread may only touch a lock-free atomic");

// The exit status of a console program that Ctrl-C ended, as the system's own handler gives it.
constexpr UINT ControlCExit = 0xC000013Au;

// Runs on a thread of its own that the system starts for the console's event.
BOOL WINAPI RememberConsoleEvent(DWORD event)
{
    int none = 0;
    switch (event) {
    case CTRL_C_EVENT:
        interruptingSignal.compare_exchange_strong(none, SIGINT);
        return TRUE;
    case CTRL_BREAK_EVENT:
        interruptingSignal.compare_exchange_strong(none, SIGTERM);
        return TRUE;
    default:
        return FALSE;  // the console closing or the session ending: the system's own handling
    }
}

}  // namespace

InterruptionGuard::InterruptionGuard()
{
    ::SetConsoleCtrlHandler(RememberConsoleEvent, TRUE);
}

InterruptionGuard::~InterruptionGuard()
{
    ::SetConsoleCtrlHandler(RememberConsoleEvent, FALSE);
}

bool InterruptionRequested()
{
    return interruptingSignal.load() != 0;
}

int InterruptingSignal()
{
    return interruptingSignal.load();
}

void EndByInterruption()
{
    if (interruptingSignal.load() != 0)
        ::ExitProcess(ControlCExit);
}

}  // namespace FileLayer

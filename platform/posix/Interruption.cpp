#include "Interruption.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>

namespace FileLayer {

namespace {

std::atomic<int> interruptingSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may only touch a lock-free atomic");

constexpr int Signals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr std::size_t SignalCount = sizeof Signals / sizeof Signals[0];
struct sigaction earlier[SignalCount];
bool caught[SignalCount] = {};

extern "C" void RememberSignal(int signal)
{
    // The first stop asked for is the one the program ends by.
    int none = 0;
    interruptingSignal.compare_exchange_strong(none, signal);
}

}  // namespace

InterruptionGuard::InterruptionGuard()
{
    struct sigaction remember {};
    remember.sa_handler = RememberSignal;
    sigemptyset(&remember.sa_mask);
    remember.sa_flags = 0;  // no SA_RESTART: a blocked read or write returns, and the engine stops
    for (std::size_t i = 0; i < SignalCount; ++i) {
        caught[i] = false;
        if (sigaction(Signals[i], nullptr, &earlier[i]) != 0 || earlier[i].sa_handler == SIG_IGN)
            continue;  // ignored by whoever started the program: it stays so
        caught[i] = sigaction(Signals[i], &remember, nullptr) == 0;
    }
}

InterruptionGuard::~InterruptionGuard()
{
    for (std::size_t i = 0; i < SignalCount; ++i)
        if (caught[i])
            sigaction(Signals[i], &earlier[i], nullptr);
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
    const int signal = interruptingSignal.load();
    if (signal == 0)
        return;
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    sigaction(signal, &byDefault, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    kill(getpid(), signal);
    // The default action of each of these signals ends the process; should it return all the
    // same, the status still tells the shell what ended the program.
    _exit(128 + signal);
}

}  // namespace FileLayer

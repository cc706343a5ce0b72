#include "Interruption.h"

#include <csignal>

namespace FileLayer {

namespace {

volatile std::sig_atomic_t interruptingSignal = 0;

constexpr int Signals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction earlier[sizeof Signals / sizeof Signals[0]];

extern "C" void RememberSignal(int signal)
{
    interruptingSignal = signal;
}

}  // namespace

InterruptionGuard::InterruptionGuard()
{
    interruptingSignal = 0;
    struct sigaction remember {};
    remember.sa_handler = RememberSignal;
    sigemptyset(&remember.sa_mask);
    remember.sa_flags = 0;  // no SA_RESTART: a blocked read or write returns, and the engine stops
    for (std::size_t i = 0; i < sizeof Signals / sizeof Signals[0]; ++i)
        sigaction(Signals[i], &remember, &earlier[i]);
}

InterruptionGuard::~InterruptionGuard()
{
    for (std::size_t i = 0; i < sizeof Signals / sizeof Signals[0]; ++i)
        sigaction(Signals[i], &earlier[i], nullptr);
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

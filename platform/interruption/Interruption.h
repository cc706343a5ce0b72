#pragma once
// Ctrl-C and requests to terminate, turned into a request that the split or join in progress
// stop and clean up, instead of an end that leaves half-written files behind.
//
// While an InterruptionGuard lives, SIGINT, SIGTERM and SIGHUP (on Windows, Ctrl-C and
// Ctrl-Break in the console) no longer end the program at once: they are remembered, the engine
// sees InterruptionRequested() at its next piece, removes what it wrote and returns, and the
// program then ends itself with 128 plus the signal's number, as shells expect (130 for Ctrl-C).
// The guard's end puts the earlier handling back. Only one guard may live at a time.

namespace FileLayer {

class InterruptionGuard {
public:
    InterruptionGuard();
    ~InterruptionGuard();
    InterruptionGuard(const InterruptionGuard&) = delete;
    InterruptionGuard& operator=(const InterruptionGuard&) = delete;
};

// Whether an interruption arrived while a guard lived.
bool InterruptionRequested();

// The signal that asked for it (2 for Ctrl-C, 15 for a request to terminate), 0 when none.
int InterruptingSignal();

}  // namespace FileLayer

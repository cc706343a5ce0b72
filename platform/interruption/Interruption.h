#pragma once
// Ctrl-C and requests to terminate, turned into a request that the split or join in progress
// stop and clean up, instead of an end that leaves half-written files behind.
//
// While an InterruptionGuard lives, SIGINT, SIGTERM and SIGHUP (on Windows, Ctrl-C and
// Ctrl-Break in the console) no longer end the program at once: they are remembered, the engine
// sees InterruptionRequested() at its next step, removes what it wrote and returns, and the
// program then ends itself by the same signal (EndByInterruption), as shells expect: a shell
// loop stops only when its command died of the signal, and reports 128 plus its number (130 for
// Ctrl-C). A signal that was ignored when the guard began (nohup, a background job) stays
// ignored. A stop, once asked for, is remembered until the program ends: a program that does
// several files in turn begins none after it. Only one guard may live at a time.
//
// The signal can land on any thread (the flushes run on threads of their own), so what it
// leaves is a lock-free atomic, safe both in a signal handler and across threads.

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

// Once the program has cleaned up: ends it by the remembered signal with the signal's own
// default action (on Windows, the exit status of a program ended by Ctrl-C). Returns at once
// when no interruption arrived.
void EndByInterruption();

}  // namespace FileLayer

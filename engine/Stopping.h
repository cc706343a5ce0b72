#pragma once
// How a split or a join learns that it is to stop early: a Cancel, Ctrl-C, a request to terminate.

#include <cstdint>
#include <exception>
#include <string>

#include "ProgressObserver.h"

namespace ModKestrovane {

// Thrown between two steps when the work is to stop; caught at the routine's one handler.
struct Stopped {
    std::string reason;  // "cancelled", "interrupted"
};

// Tells the observer how far the work has come, and throws Stopped when it or an interruption
// (see platform/interruption/Interruption.h) asks to stop.
class ProgressReporter {
public:
    ProgressReporter(ProgressObserver* observer, int pieceCount, std::int64_t byteCount)
        : m_observer(observer)
        , m_pieceCount(pieceCount)
        , m_byteCount(byteCount)
    {
    }
    void Report(int piecesDone, std::int64_t bytesDone) const;
    // While the work waits (for the disk): lets the observer keep a window live, and throws
    // Stopped as Report does when it or an interruption asks to stop.
    void StillWorking() const;
    // The last report, once the work can no longer be undone: a stop asked for now is too late,
    // and whatever the observer throws is dropped.
    void Finished(int piecesDone, std::int64_t bytesDone) const noexcept;
    // Throws Stopped on an interruption only: for the steps between two reports.
    static void StopIfInterrupted();
    // Whether a failure is only a file call that a stop broke off (Ctrl-C while an open, a read
    // or a write stalled): the routine then ends as stopped, not as failed.
    static bool BrokenOffByStop(const std::exception& failure);

private:
    ProgressObserver* m_observer;
    int m_pieceCount;
    std::int64_t m_byteCount;
};

}  // namespace ModKestrovane

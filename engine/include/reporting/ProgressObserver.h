#pragma once
// An optional watcher of a long split or join, told after each piece how far it has come, and
// asked each time whether the work is to go on. It is called on the engine's own thread
// between pieces, and must not call back into the engine.

#include <cstdint>

class ProgressObserver {
public:
    virtual ~ProgressObserver() = default;
    // Called once before the first piece (piecesDone 0) and after every piece; total counts
    // are known from the start. False stops the work: the engine removes what it wrote, leaves
    // the files it found as a stopped operation leaves them, and returns a cancelled outcome.
    virtual bool PieceDone(int piecesDone, int pieceCount, std::int64_t bytesDone, std::int64_t byteCount) = 0;
    // Called every so often while the work waits between two reports (for a slow disk to take
    // what was written), with nothing new to tell: a window lets its events through here, so
    // that it repaints and its Cancel is seen. False stops the work as PieceDone's does.
    virtual bool StillWorking() { return true; }
};

#pragma once
// An optional watcher of a long split or join, told after each piece how far it has come.
// It is called on the engine's own thread between pieces, and must not call back into the engine.

#include <cstdint>

class ProgressObserver {
public:
    virtual ~ProgressObserver() = default;
    // Called once before the first piece (piecesDone 0) and after every piece; total counts
    // are known from the start.
    virtual void PieceDone(int piecesDone, int pieceCount, std::int64_t bytesDone, std::int64_t byteCount) = 0;
};

#pragma once
// The copy of a join of a set with recovery pieces: pieces 1 to N appended to the new content in
// turn, each hashed on other threads while the next one is read and written, and flushed behind
// the copy. Where each piece's bytes come from is the caller's: the piece's file, or a rebuilt
// piece; either holds at most a full piece.

#include <functional>

#include "BackgroundDigest.h"
#include "FlushBehind.h"
#include "OpenedFile.h"
#include "Stopping.h"

namespace ModKestrovane {

// Puts piece `number`'s bytes into buffer (room for a full piece) and gives their count.
using PieceFiller = std::function<FileLayer::DWORD(int number, unsigned char* buffer)>;

// Appends pieces 1 to pieceCount to target, each in one write, and gives their digests.
SetDigests AppendHashedPieces(const OpenedFile& target, int pieceCount, const ProgressReporter& reporter,
                              FlushBehind& flushes, const PieceFiller& fill);

}  // namespace ModKestrovane

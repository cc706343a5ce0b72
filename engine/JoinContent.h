#pragma once
// The copy at the heart of every join: pieces 1 to N appended to the new content in turn, each
// hashed on other threads while the next one is read and written, and flushed behind the copy.
// Where each piece's bytes come from is the caller's: the piece's file, or a rebuilt piece.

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

// The filler that reads each piece whole from its file, "<piecesBase> Disk n". A piece longer
// than any a split writes is named as not matching the checksum file of containerPath's set.
PieceFiller PieceFilesOf(const std::string& piecesBase, const std::string& containerPath);

}  // namespace ModKestrovane

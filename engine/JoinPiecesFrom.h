#pragma once
// The join of a container from pieces that lie under another base path in its folder: piece n
// is "<piecesBase> Disk n" and the checksum file "<piecesBase>.sha256". JoinPieces is this join
// with the container's own path as the base; the diskette mode gathers its pieces under a
// name of its own first (DisketteFiles.h). Everything else is JoinPieces': the container is
// held, and replaced only by complete, checked content that keeps its access rights.

#include <string>

#include "ModKestrovane.h"

namespace ModKestrovane {

Outcome JoinPiecesFrom(std::string containerPath, const std::string& piecesBase, StatusLabel& label,
                       MessageBoxService& messageBoxes, ProgressObserver* progress);

}  // namespace ModKestrovane

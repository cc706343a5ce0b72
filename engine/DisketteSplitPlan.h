#pragma once
// What a split onto diskettes puts on which diskette. Piece n goes on diskette n, the marker
// file on the last piece's (the only one, for an empty file), and the checksum file beside the
// last piece or, where 1.44 MB diskettes cannot hold it there, on one more, alone. A set with K
// recovery pieces then has K recovery diskettes, each holding one recovery piece, which fills it
// as a full piece does. The count is that of 1.44 MB diskettes, recovery diskettes included,
// known from the first question on and kept to the end, so that the labels written on the
// diskettes stay right; only a diskette smaller than a 1.44 MB one can send the checksum file on
// to one more (DisketteSplit.cpp).

#include <cstdint>
#include <string>

#include "SetLayout.h"

namespace ModKestrovane {

struct DisketteSplitPlan {
    std::string name;  // the file's name ("report.doc")
    std::int64_t length = 0;
    int pieces = 0;
    int diskettes = 1;       // all of them, the recovery diskettes too
    int recoveryPieces = 0;  // K: the last K diskettes hold one recovery piece each
    bool checksumAlonePlanned = false;  // the count has a diskette for the checksum file alone

    // Whether diskette n takes piece n, the marker file, the checksum file alone.
    bool TakesPiece(int diskette) const { return diskette <= pieces; }
    bool TakesLastPiece(int diskette) const { return pieces > 0 && diskette == pieces; }
    bool TakesMarker(int diskette) const { return diskette == (pieces > 0 ? pieces : 1); }
    bool TakesChecksumAlone(int diskette) const { return checksumAlonePlanned && diskette == pieces + 1; }
    bool TakesChecksum(int diskette) const
    {
        return (TakesLastPiece(diskette) && !checksumAlonePlanned) || TakesChecksumAlone(diskette);
    }
    // Which recovery piece diskette n takes, from 1; 0 for a diskette of the set itself.
    int RecoveryOn(int diskette) const
    {
        const int first = diskettes - recoveryPieces + 1;
        return diskette >= first ? diskette - first + 1 : 0;
    }
    RecoveryShape Shape() const { return {recoveryPieces, length}; }
    // How the person knows diskette n: "diskette 2 of 4", and for a recovery diskette
    // "diskette 4 of 5 (recovery diskette 1 of 2)".
    std::string Which(int diskette) const
    {
        std::string which = "diskette " + std::to_string(diskette) + " of " + std::to_string(diskettes);
        if (const int j = RecoveryOn(diskette); j > 0)
            which += " (recovery diskette " + std::to_string(j) + " of " + std::to_string(recoveryPieces) + ")";
        return which;
    }
    // What the person writes on diskette n once it is checked: "report.doc 2 of 4", and for a
    // recovery diskette "report.doc 4 of 5 (recovery 1 of 2)".
    std::string Label(int diskette) const
    {
        std::string label = name + " " + std::to_string(diskette) + " of " + std::to_string(diskettes);
        if (const int j = RecoveryOn(diskette); j > 0)
            label += " (recovery " + std::to_string(j) + " of " + std::to_string(recoveryPieces) + ")";
        return label;
    }
};

// The plan for a source of that path and length, with that many recovery pieces (none for an
// empty file, which has no piece to lose). Throws FileLayer::RunTimeError when the file is too
// large for the piece numbering, or for that many recovery pieces (WhyNotCovered).
DisketteSplitPlan PlanDiskettes(const std::string& sourcePath, std::int64_t length, int recoveryPieces = 0);

}  // namespace ModKestrovane

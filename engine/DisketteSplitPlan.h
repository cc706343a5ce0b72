#pragma once
// What a split onto diskettes puts on which diskette. Piece n goes on diskette n, the marker
// file on the last piece's (the only one, for an empty file), and the checksum file beside the
// last piece or, where 1.44 MB diskettes cannot hold it there, on one more, alone. The count is
// that of 1.44 MB diskettes, known from the first question on and kept to the end, so that the
// labels written on the diskettes stay right; only a diskette smaller than a 1.44 MB one can
// send the checksum file on to one more (DisketteSplit.cpp).

#include <cstdint>
#include <string>

namespace ModKestrovane {

struct DisketteSplitPlan {
    std::string name;  // the file's name ("report.doc")
    std::int64_t length = 0;
    int pieces = 0;
    int diskettes = 1;
    bool checksumAlonePlanned = false;  // the count has a diskette for the checksum file alone

    // Whether diskette n takes piece n, the marker file, the checksum file alone.
    bool TakesPiece(int diskette) const { return diskette <= pieces; }
    bool TakesLastPiece(int diskette) const { return pieces > 0 && diskette == pieces; }
    bool TakesMarker(int diskette) const { return diskette == (pieces > 0 ? pieces : 1); }
    bool TakesChecksumAlone(int diskette) const { return pieces > 0 && diskette == pieces + 1; }
    bool TakesChecksum(int diskette) const
    {
        return (TakesLastPiece(diskette) && !checksumAlonePlanned) || TakesChecksumAlone(diskette);
    }
    // What the person writes on diskette n once it is checked: "report.doc 2 of 4".
    std::string Label(int diskette) const
    {
        return name + " " + std::to_string(diskette) + " of " + std::to_string(diskettes);
    }
};

// The plan for a source of that path and length. Throws FileLayer::RunTimeError when the file is
// too large for the piece numbering.
DisketteSplitPlan PlanDiskettes(const std::string& sourcePath, std::int64_t length);

}  // namespace ModKestrovane

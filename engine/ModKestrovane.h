#pragma once
// Module ModKestrovane: the split and the join, and the on-disk layout they share.
//
// A split of C:\Data\report.doc leaves, in the output folder C:\Windows\Desktop\Kestrovane1:
//   report.doc          an empty file; the user later picks it as the join's container
//   report.doc Disk 1   the first 1,457,644 bytes of the source
//   report.doc Disk 2   the next 1,457,644 bytes, ... and the last piece holds the rest.
// Nothing else is recorded: no header, count or checksum. The names and lengths are the layout.
//
// Paths are Windows-form text (see platform/FileLayer.h for how they reach the host).
// The routines never throw: they report through the status label and message boxes and return
// whether they reached their normal end.

#include <cstdint>
#include <string>

#include "ProgressObserver.h"
#include "ReportTargets.h"

namespace ModKestrovane {

// A piece holds at most one diskette's worth of bytes.
inline constexpr std::int64_t PieceCapacity = 1457644;
// Piece numbers are 16-bit: a split can make at most this many pieces.
inline constexpr int MaxPieceNumber = 32767;

inline constexpr const char* OutputFolder = "C:\\Windows\\Desktop\\Kestrovane1";
inline constexpr const char* OutputFolderPrefix = "C:\\Windows\\Desktop\\Kestrovane1\\";

// The part of a path after its last backslash ("C:\Data\report.doc" gives "report.doc").
// Only the backslash separates; a path without one comes back whole.
std::string FileNameFromPath(const std::string& path);

// "<base path> Disk <n>", n in decimal without leading zeros.
std::string PieceName(const std::string& basePath, int pieceNumber);

// How many pieces a source of that many bytes becomes (0 for an empty source).
std::int64_t PiecesNeeded(std::int64_t length);

// The number of diskettes' worth as the size report shows it: whole part, the decimal
// separator, two decimals rounded to the nearest hundredth ("2.06", or "2,06" with a comma).
std::string FormatDiskRatio(double ratio, const std::string& decimalSeparator);

// The size report put on the status label before a split writes anything. Uses the decimal
// separator of the current C locale (LC_NUMERIC).
std::string SizeReport(std::int64_t length);

// Cuts the source into pieces in the output folder. See the layout above. The empty file is
// held for the whole split; a failure after the first piece was replaced removes the piece that
// failed and every piece above it, and a split that writes no piece removes none.
bool SplitIntoPieces(std::string sourcePath, StatusLabel& label, MessageBoxService& messageBoxes,
                     ProgressObserver* progress = nullptr);

// Rebuilds a file from the pieces beside it: the container is replaced by pieces 1, 2, ... N
// end to end, which must be ordinary files numbered without a gap. The container is held for
// the whole join and replaced only by complete content; a failure leaves it as it was.
bool JoinPieces(std::string containerPath, StatusLabel& label, MessageBoxService& messageBoxes,
                ProgressObserver* progress = nullptr);

}  // namespace ModKestrovane

#pragma once
// Module ModKestrovane: the split and the join, and the on-disk layout they share.
//
// A split of C:\Data\report.doc leaves, in the output folder C:\Windows\Desktop\Kestrovane1:
//   report.doc          an empty file; the user later picks it as the join's container
//   report.doc Disk 1   the first 1,457,644 bytes of the source
//   report.doc Disk 2   the next 1,457,644 bytes, ... and the last piece holds the rest
//   report.doc.sha256   the SHA-256 digest of every piece and of the whole file, in the format
//                       of GNU sha256sum (ChecksumFileName)
// The pieces carry nothing but their bytes: no header or count. Their names and lengths are the
// layout, and a join needs nothing more; the checksum file, when it lies beside them, tells a
// whole set from one with a piece missing, extra, short or damaged.
//
// Paths are Windows-form text (see platform/FileLayer.h for how they reach the host).
// The routines never throw: they report through the status label and message boxes and return
// an Outcome: whether they reached their normal end and, if not, why.

#include <cstdint>
#include <string>
#include <vector>

#include "ProgressObserver.h"
#include "ReportTargets.h"
#include "SetLayout.h"

namespace ModKestrovane {


// Where a split puts its pieces; only its last level is ever created.
inline const std::string OutputFolder = "C:\\Windows\\Desktop\\Kestrovane1";
// The start of every path in it.
inline const std::string OutputFolderPrefix = OutputFolder + "\\";

// What a split or a join came to. The result flag of the routine is `done`.
struct Outcome {
    bool done = false;       // it ran to its normal end
    bool cancelled = false;  // it stopped on request (Cancel, Ctrl-C) and removed what it wrote
    // Why it did not reach its end, naming the file concerned ("report.doc Disk 3: No space
    // left on device"); empty when done.
    std::string reason;

    explicit operator bool() const { return done; }
};

// The part of a path after its last backslash ("C:\Data\report.doc" gives "report.doc").
// Only the backslash separates; a path without one comes back whole.
std::string FileNameFromPath(const std::string& path);

// "<base path> Disk <n>", n in decimal without leading zeros (SetLayout::Piece).
std::string PieceName(const std::string& basePath, int pieceNumber);

// How many pieces a source of that many bytes becomes (0 for an empty source; SetLayout::PieceCount).
std::int64_t PiecesNeeded(std::int64_t length);

// The number of diskettes' worth as the size report shows it: whole part, the decimal
// separator, two decimals rounded to the nearest hundredth ("2.06", or "2,06" with a comma).
std::string FormatDiskRatio(double ratio, const std::string& decimalSeparator);

// The size report put on the status label before a split writes anything. Uses the decimal
// separator of the current C locale (LC_NUMERIC).
std::string SizeReport(std::int64_t length);

// A 1.44 MB diskette as FAT12 formats it: 2,847 clusters of 512 bytes hold the files' data, so
// a full piece fills one, and the marker file, being empty, takes no cluster.
inline constexpr std::int64_t DisketteClusterBytes = 512;
inline constexpr std::int64_t DisketteDataBytes = 2847 * DisketteClusterBytes;  // 1,457,664

// The length of the checksum file of a set of that base name and number of pieces, and with
// recovery pieces of that shape.
std::int64_t SetChecksumLength(const std::string& baseName, int pieceCount, const RecoveryShape& recovery = {});
// Whether a checksum file of that length fits on the diskette of a last piece of that length.
bool ChecksumFitsBeside(std::int64_t lastPieceLength, std::int64_t checksumLength);
// The diskettes that the set of a source of that name and length fills: one for each piece, the
// marker file and the checksum file on the last one, or one more when the checksum file does
// not fit beside the last piece. 0 for an empty source. With K recovery pieces the checksum file
// lists them too, and is longer; their own K diskettes come on top of these.
std::int64_t DiskettesNeeded(const std::string& fileName, std::int64_t length, int recoveryPieces = 0);
// Why a FAT diskette cannot hold a file of that name ("a FAT diskette cannot hold ':' in a
// name"), each refused character once; none when it can.
std::vector<std::string> FatNameProblems(const std::string& name);
// What the size report of that source leaves out: a checksum file that needs one more diskette
// (a note), a name of the set that a FAT diskette cannot hold (a warning, naming the file); for
// a set with K recovery pieces, their names and the checksum file that lists them included.
std::vector<ReportNote> DisketteNotes(const std::string& fileName, std::int64_t length, int recoveryPieces = 0);

// Cuts the source into pieces in the output folder. See the layout above. The empty file is
// held for the whole split. The order of its writes, which keeps every set in the folder one
// that joins into its own file or none at all whatever stops the split, is described in
// SplitIntoPieces.cpp. The source is read for exactly the length reported.
//
// With recoveryPieces K > 0 the set also gets K recovery pieces (SetLayout.h), each written
// under a name of its own and given its name once it is complete and on the disk, after pieces
// 2 to N and before the checksum file and piece 1; every old recovery piece goes with the old
// piece 1, before anything is written. A source of more pieces than K recovery pieces can
// cover (MostPiecesWith) fails before anything changes, saying what K or length could be taken.
Outcome SplitIntoPieces(std::string sourcePath, StatusLabel& label, MessageBoxService& messageBoxes,
                        ProgressObserver* progress = nullptr, int recoveryPieces = 0);

// The file that a join of the chosen file fills: the file itself, or, for a set with recovery
// pieces chosen by another of its files (a piece, a recovery piece, the checksum file), its
// marker; and whether the set has recovery pieces, whose pieces then all hold a full diskette
// but the last.
struct JoinedFile {
    std::string path;
    bool hasRecovery = false;
};
JoinedFile JoinedFileOf(const std::string& chosenPath);

// Rebuilds a file from the pieces beside it: the container is replaced by pieces 1, 2, ... N
// end to end, which must be ordinary files numbered without a gap. The container is held for
// the whole join and replaced only by complete content, which keeps its access rights; a
// failure or a stop leaves it as it was.
Outcome JoinPieces(std::string containerPath, StatusLabel& label, MessageBoxService& messageBoxes,
                   ProgressObserver* progress = nullptr);

// "<base path>.sha256": the checksum file of the set of that base path (or base name).
std::string ChecksumFileName(const std::string& basePath);

// What a check of a set against its checksum file found.
struct SetCheck {
    bool matched = false;    // the pieces are exactly those listed, and each matches its digest
    int piecesMatched = 0;
    int piecesListed = 0;
    bool stopped = false;    // Ctrl-C or a request to terminate ended the check before its end
    // Each missing, extra or damaged piece ("report.doc Disk 3 does not match report.doc.sha256"),
    // or why the check could not be made at all (no checksum file, one not in the format).
    std::vector<std::string> problems;

    // A set with recovery pieces: each missing or damaged recovery piece is among the problems
    // too, and so is a checksum file that is missing or damaged, and the verdict says whether
    // the set can be rebuilt ("the set can be rebuilt: ...", "the set cannot be rebuilt: ...").
    bool hasRecovery = false;
    int recoveryMatched = 0;
    int recoveryListed = 0;
    bool rebuildable = false;
    std::string verdict;
    std::string checksumName;  // the set's checksum file, by its name alone
    bool checksumUsable = true;  // false where it is missing or damaged: the files are only at hand
};

// Checks the set of a container (the empty file a split leaves, as for a join) against
// "<containerPath>.sha256" beside it, and writes nothing. A set with recovery pieces may be
// named by any of its files, as for a join.
SetCheck VerifySet(const std::string& containerPath);

// Writes back every missing or damaged file of a set with recovery pieces, named by any of its
// files: each piece and recovery piece rebuilt from the rest of the set and checked against the
// checksum file, written under a temporary name, flushed and given its name; the checksum file
// written again where it is missing or damaged (once the files at hand agree with each other),
// and the marker made where it is missing. A set it cannot rebuild, or one without recovery
// pieces, fails with the reason and changes nothing. Reports through the status label alone.
Outcome RepairSet(const std::string& chosenPath, StatusLabel& label);

}  // namespace ModKestrovane

#pragma once
// The checksum file of a set: "report.doc.sha256" beside "report.doc" and its pieces, in the
// format that GNU sha256sum writes and "sha256sum -c" reads, so that a set can be checked
// with standard tools before and after a join:
//   <64 lower-case hex digits>  report.doc Disk 1
//   ...
//   <64 lower-case hex digits>  report.doc Disk N
//   <64 lower-case hex digits>  report.doc          the whole file
// Lines end in LF. A name holding a backslash, a line feed or a carriage return is escaped as
// sha256sum escapes it: the line starts with "\", and the name has "\\", "\n" and "\r" in their
// place. Names are file names alone, never paths.
//
// Everything here is text in memory: reading and writing the file itself, and hashing the
// pieces, are the caller's.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ModKestrovane.h"
#include "Sha256.h"

namespace ModKestrovane {

// A line with the longest name there can be (255 bytes on Linux, each escaped to two; 255
// UTF-16 characters on Windows, of up to three UTF-8 bytes each), its digest and separators
// fits in 1,000 bytes: a longer file for a full set of pieces is not a checksum file.
inline constexpr std::int64_t LargestChecksumFile = (std::int64_t{MaxPieceNumber} + 1) * 1000;

// One line: a file's name and its digest.
struct ChecksumEntry {
    std::string name;
    FileLayer::Sha256Digest digest{};

    bool operator==(const ChecksumEntry&) const = default;
};

// The text of a checksum file with one line per entry, in order. An entry whose name could
// not be read back (empty, or holding "/" or a NUL byte) throws std::invalid_argument.
std::string ChecksumFileText(const std::vector<ChecksumEntry>& entries);

struct ParsedChecksumFile {
    std::vector<ChecksumEntry> entries;  // in the order of the lines; empty when a line is wrong
    std::string problem;                 // empty when the whole text is in the format, else
                                         // what is wrong and where: "line 3: ..."
};

// Reads a checksum file's text back into its entries. It accepts what ChecksumFileText writes
// and, of what else sha256sum reads, only what cannot change a name or a digest.
ParsedChecksumFile ParseChecksumFile(std::string_view text);

// What a checksum file says of one set.
struct ListedSet {
    std::vector<FileLayer::Sha256Digest> pieceDigests;  // piece n's at index n - 1: N of them
    FileLayer::Sha256Digest wholeFileDigest{};
    std::string problem;  // empty when the entries are those of a set, else what is wrong
};

// The entries of the set of baseName ("report.doc"): its pieces in number order, then the
// whole file.
std::vector<ChecksumEntry> SetChecksumEntries(const std::string& baseName,
                                              const std::vector<FileLayer::Sha256Digest>& pieceDigests,
                                              const FileLayer::Sha256Digest& wholeFileDigest);

// The reverse: the digests of a set from entries that must be exactly "<baseName> Disk 1" ...
// "<baseName> Disk N" (N from 1 to MaxPieceNumber) in that order, then baseName. Names are
// compared byte for byte. It cannot tell whether the folder holds N pieces: that is the caller's.
ListedSet SetFromChecksumEntries(const std::vector<ChecksumEntry>& entries, const std::string& baseName);

}  // namespace ModKestrovane

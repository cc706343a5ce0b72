#pragma once
// The checksum file of a set: "report.doc.sha256" beside "report.doc" and its pieces, in the
// format that GNU sha256sum writes and "sha256sum -c" reads, so that a set can be checked
// with standard tools before and after a join:
//   # 3000000 bytes, 3 pieces, 2 recovery pieces: Reed-Solomon ...     (with recovery pieces)
//   <64 lower-case hex digits>  report.doc Disk 1
//   ...
//   <64 lower-case hex digits>  report.doc Disk N
//   <64 lower-case hex digits>  report.doc Recovery 1 of 2 for 3000000 bytes
//   <64 lower-case hex digits>  report.doc Recovery 2 of 2 for 3000000 bytes
//   # <64 lower-case hex digits>  report.doc                            the whole file
// sha256sum -c skips a line that starts with "#": the whole file's digest is one such, so that
// the check passes on a set before its join, when the marker is still empty; the first line of a
// set with recovery pieces is another, which says what the recovery pieces' names say too (the
// file's length, the pieces, K, the code). Sets written before had no "#" line and the whole
// file's line last, checked; they are read as they always were.
//
// Lines end in LF. A name holding a backslash, a line feed or a carriage return is escaped as
// sha256sum escapes it: the line starts with "\" (after "# " in a comment), and the name has
// "\\", "\n" and "\r" in their place. Names are file names alone, never paths.
//
// Everything here is text in memory: reading and writing the file itself, and hashing the
// pieces, are the caller's.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ModKestrovane.h"
#include "Sha256.h"

namespace ModKestrovane {

// A line with the longest name there can be (255 bytes on Linux, each escaped to two; 255
// UTF-16 characters on Windows, of up to three UTF-8 bytes each), its digest and separators
// fits in 1,000 bytes: a longer file for a full set of pieces is not a checksum file.
inline constexpr std::int64_t LargestChecksumFile = (std::int64_t{MaxPieceNumber} + 1) * 1000;

// One line: a file's name and its digest, checked by sha256sum -c or in a comment; or a note,
// a comment of text alone (in name).
struct ChecksumEntry {
    enum class Line { Checked, Commented, Note };

    ChecksumEntry() = default;
    ChecksumEntry(std::string entryName, const FileLayer::Sha256Digest& entryDigest, Line entryLine = Line::Checked)
        : name(std::move(entryName)), digest(entryDigest), line(entryLine)
    {
    }

    std::string name;
    FileLayer::Sha256Digest digest{};
    Line line = Line::Checked;

    bool operator==(const ChecksumEntry&) const = default;
};

// The text of a checksum file with one line per entry, in order. An entry whose name could
// not be read back (empty, or holding "/" or a NUL byte), or a note holding a line end, throws
// std::invalid_argument.
std::string ChecksumFileText(const std::vector<ChecksumEntry>& entries);

struct ParsedChecksumFile {
    std::vector<ChecksumEntry> entries;  // in the order of the lines; empty when a line is wrong
    std::string problem;                 // empty when the whole text is in the format, else
                                         // what is wrong and where: "line 3: ..."
};

// Reads a checksum file's text back into its entries. It accepts what ChecksumFileText writes
// and, of what else sha256sum reads, only what cannot change a name or a digest. A comment
// that holds a line of the format is a Commented entry; any other, a note.
ParsedChecksumFile ParseChecksumFile(std::string_view text);

// A set's recovery pieces and their digests, recovery piece j's at index j - 1.
struct RecoveryDigests {
    RecoveryShape shape;  // K = 0: none
    std::vector<FileLayer::Sha256Digest> digests;
};

// What a checksum file says of one set.
struct ListedSet {
    std::vector<FileLayer::Sha256Digest> pieceDigests;  // piece n's at index n - 1: N of them
    FileLayer::Sha256Digest wholeFileDigest{};
    RecoveryDigests recovery;  // K = 0 for a set without recovery pieces
    std::string problem;  // empty when the entries are those of a set, else what is wrong
};

// The entries of the set of baseName ("report.doc"): the note on its recovery pieces when it
// has some, its pieces in number order, its recovery pieces in number order, then the whole
// file's digest in a comment.
std::vector<ChecksumEntry> SetChecksumEntries(const std::string& baseName,
                                              const std::vector<FileLayer::Sha256Digest>& pieceDigests,
                                              const FileLayer::Sha256Digest& wholeFileDigest,
                                              const RecoveryDigests& recovery = {});

// The reverse: the digests of a set from entries that must be exactly "<baseName> Disk 1" ...
// "<baseName> Disk N" (N from 1 to MaxPieceNumber) in that order, then its recovery pieces 1 to
// K in that order, all of one shape that gives N pieces, then the whole file's in a comment; or,
// as sets were written before, the pieces, then the whole file's, checked. A note on the
// recovery pieces must agree with them; other notes are passed over. Names are compared byte
// for byte. It cannot tell whether the folder holds N pieces: that is the caller's.
ListedSet SetFromChecksumEntries(const std::vector<ChecksumEntry>& entries, const std::string& baseName);

// The note on a set's recovery pieces ("3000000 bytes, 3 pieces, 2 recovery pieces: ..."), and
// the shape that a note gives, K = 0 when it is no such note.
std::string RecoveryNote(const RecoveryShape& shape);
RecoveryShape ShapeOfNote(std::string_view note);

}  // namespace ModKestrovane

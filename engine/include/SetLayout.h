#pragma once
// The set of one file, and the one place that knows its layout. A split of report.doc leaves
// beside each other:
//   report.doc            the marker: an empty file that bears the file's name, which the user
//                         later picks as the join's container
//   report.doc Disk 1     piece 1: the first diskette's worth of bytes
//   ...
//   report.doc Disk N     the last piece: what remains, 1 to PieceCapacity bytes
//   report.doc.sha256     the checksum file (ChecksumFile.h)
// and, where a set carries them, its K recovery pieces (engine/recovery/RecoveryCode.h), each
// of a full piece's length, named with what a rebuild needs when the rest is lost:
//   report.doc Recovery 1 of 2 for 3000000 bytes
//   report.doc Recovery 2 of 2 for 3000000 bytes
// (recovery piece 1 of K, for a file of that many bytes, which makes the number of pieces). A
// number is written in decimal without a leading zero, sign or space. Every name of a set is
// formed here and every name found in a folder is told apart here; so is the length of each
// piece and the room a file takes on a disk of a given cluster size.
//
// Paths are Windows-form text ("C:\Windows\Desktop\Kestrovane1\report.doc"); a set may also be
// named by its base name alone ("report.doc"), as a diskette or a checksum file names it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ModKestrovane {

// A piece holds at most one diskette's worth of bytes.
inline constexpr std::int64_t PieceCapacity = 1457644;
// Piece numbers are 16-bit: a split can make at most this many pieces.
inline constexpr int MaxPieceNumber = 32767;

// The recovery pieces a set has, and the length of the file they cover: every recovery
// piece's name says both.
struct RecoveryShape {
    std::int64_t recoveryPieces = 0;  // K
    std::int64_t fileLength = 0;

    bool operator==(const RecoveryShape&) const = default;
};

// Which member of a set a name is.
struct SetMember {
    enum class Kind { None, Marker, Piece, Checksum, Recovery };

    SetMember() = default;
    SetMember(Kind memberKind, std::int64_t memberNumber, RecoveryShape memberShape = {})
        : kind(memberKind), number(memberNumber), shape(memberShape)
    {
    }

    Kind kind = Kind::None;
    // A piece's or a recovery piece's number, from 1; numbers past the numbering are capped at
    // MaxPieceNumber + 1, so that they are seen and refused, never wrapped.
    std::int64_t number = 0;
    // A recovery piece's: the K and the file length its name gives (lengths capped at
    // LargestLengthNamed).
    RecoveryShape shape;
};

// Lengths past what a set can hold are capped here when a name is read.
inline constexpr std::int64_t LargestLengthNamed = (std::int64_t{MaxPieceNumber} + 1) * PieceCapacity;

// A set a name may belong to, by its base name, and what the name would be in it.
struct SetOfName {
    std::string base;  // the marker's name ("report.doc")
    SetMember member;
};

class SetLayout {
public:
    // basePath: the marker's path, or its name alone.
    explicit SetLayout(std::string basePath);

    // The marker's path (the base of every other name), as given.
    const std::string& Marker() const { return m_base; }
    // The marker's name alone ("report.doc").
    std::string Name() const;
    // The folder the set lies in, without its last backslash; empty for a name alone.
    std::string Folder() const;
    // "<base> Disk <number>"
    std::string Piece(std::int64_t number) const;
    // "<base>.sha256"
    std::string Checksum() const;
    // "<base> Recovery <number> of <K> for <file length> bytes"
    std::string Recovery(std::int64_t number, const RecoveryShape& shape) const;
    // The pattern that lists every name that may be a piece ("<base> Disk *"), and every one
    // that may be a recovery piece ("<base> Recovery *").
    std::string PiecePattern() const;
    std::string RecoveryPattern() const;
    // The same set under another base in its folder (the pieces a run keeps under a name of
    // its own): Moved("~kvdisks-1-1.tmp") of C:\x\report.doc is C:\x\~kvdisks-1-1.tmp.
    SetLayout Moved(std::string_view name) const;

    // Which member of this set a name in its folder (the name alone) is. A-Z and a-z are the
    // same letter, as a Windows folder compares names; "Disk 07", "Disk +7" and "Disk 7a" are
    // no piece, and a recovery piece is one only with all its words, numbered 1 to K.
    SetMember Classify(std::string_view entryName) const;

    // Every set a name in a folder may be a member of: its own, as its marker, and where the
    // name ends like a piece, a recovery piece or a checksum file, the set of what comes before
    // ("report.doc Disk 2" is the marker of the set of "report.doc Disk 2" and piece 2 of the
    // set of "report.doc"). A name of no set's grammar is still a marker.
    static std::vector<SetOfName> SetsOf(std::string_view entryName);

    // How many pieces a file of that many bytes becomes (0 for an empty file).
    static std::int64_t PieceCount(std::int64_t fileLength);
    // Where piece n starts in the file, and how many bytes it holds (0 past the last piece).
    static std::int64_t PieceOffset(std::int64_t number);
    static std::int64_t PieceLength(std::int64_t fileLength, std::int64_t number);
    // The bytes a file of that length takes on a disk whose clusters are that large: whole
    // clusters, none for an empty file.
    static std::int64_t OnDisk(std::int64_t length, std::int64_t clusterBytes);

private:
    std::string m_base;
};

// The piece-number grammar on its own: "12" gives 12; "", "012", "1a", "+1" and " 1" give -1.
// Values past the numbering are capped at MaxPieceNumber + 1.
std::int64_t PieceNumberOf(std::string_view digits);

}  // namespace ModKestrovane

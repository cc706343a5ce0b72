#include "ChecksBeforeHarm.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <vector>

#include "ChecksumFile.h"
#include "FileLayer.h"
#include "FolderEntries.h"
#include "PathText.h"
#include "NameHolds.h"
#include "ModKestrovane.h"
#include "PieceListing.h"

namespace ModKestrovane {

using namespace FileLayer;

namespace {

// Files take whole clusters of the disk; where the file system does not tell their size, the
// 4 KiB of the file systems a desktop has.
constexpr std::int64_t CommonClusterBytes = 4096;

struct Disk {
    std::int64_t clusterBytes = CommonClusterBytes;
    std::int64_t OnDisk(std::int64_t length) const { return SetLayout::OnDisk(length, clusterBytes); }
};

void CheckNameFits(const std::string& path)
{
    if (!NameFits(path))
        throw RunTimeError("SplitIntoPieces", path, "the name is longer than the file system of its folder allows");
}

// The old checksum file's length, 0 when there is none; throws when something that is no
// ordinary file, or a file that may not be deleted, has its name.
std::int64_t OldChecksumLength(const std::string& basePath)
{
    const std::string path = SetLayout(basePath).Checksum();
    const NameHolds holds = WhatHasTheName(path);
    if (holds.kind == NameHolds::Kind::Nothing)
        return 0;
    if (!holds.OrdinaryFile())
        throw RunTimeError("SplitIntoPieces", path, "not an ordinary file");
    CheckKillable(path);
    return holds.length;
}

const char* WhatItIs(SetMember::Kind kind)
{
    switch (kind) {
    case SetMember::Kind::Marker: return "the marker file";
    case SetMember::Kind::Piece: return "a piece";
    case SetMember::Kind::Checksum: return "the checksum file";
    case SetMember::Kind::Recovery: return "a recovery piece";
    case SetMember::Kind::None: break;
    }
    return "a file";
}

// The names of a folder, as its listing gives them.
std::vector<std::string> NamesIn(const std::string& folder)
{
    std::vector<std::string> names;
    FolderEntries listing(folder + "\\*");
    while (const WIN32_FIND_DATAA* entry = listing.Next())
        names.emplace_back(entry->cFileName);
    return names;
}

}  // namespace

void CheckNoOtherSetIsTouched(const std::string& basePath, int pieceCount)
{
    const SetLayout set(basePath);
    const std::vector<std::string> names = NamesIn(set.Folder());
    const auto lowered = [](std::string_view text) {
        std::string lower(text);
        std::transform(lower.begin(), lower.end(), lower.begin(), AsciiLower);
        return lower;
    };
    std::set<std::string> namesHeld;
    for (const std::string& name : names)
        namesHeld.insert(lowered(name));
    const auto held = [&](std::string_view name) { return namesHeld.count(lowered(name)) != 0; };
    // Whether the split makes, replaces or removes that name of its own set.
    const auto touched = [&](std::string_view name) {
        const SetMember member = set.Classify(name);
        if (member.kind == SetMember::Kind::Marker)
            return true;
        if (pieceCount == 0)
            return false;  // nothing of an existing set is touched
        if (member.kind == SetMember::Kind::Checksum || member.kind == SetMember::Kind::Recovery)
            return true;  // every old recovery piece goes with the old set
        return member.kind == SetMember::Kind::Piece && (member.number <= pieceCount || held(name));
    };
    const auto refuse = [&](const std::string& name, SetMember::Kind role, const std::string& otherSet) {
        throw RunTimeError("SplitIntoPieces", set.Folder() + "\\" + name,
                           std::string(WhatItIs(role)) + " of the set of " + otherSet + ", which a split of " + set.Name()
                               + " would replace; move one of them elsewhere first");
    };
    // A member of another set, other than the name itself, shows that the folder holds that set.
    for (const std::string& name : names) {
        for (const SetOfName& other : SetLayout::SetsOf(name)) {
            if (EqualsIgnoringAsciiCase(other.base, set.Name()) || other.member.kind == SetMember::Kind::Marker)
                continue;
            // The other set's marker is a name of this set's ("x Disk 1" of the set of x)...
            if (touched(other.base))
                refuse(other.base, SetMember::Kind::Marker, other.base);
            // ... or this set's marker is a name of the other set's.
            const SetMember markerThere = SetLayout(other.base).Classify(set.Name());
            if (markerThere.kind != SetMember::Kind::None && !EqualsIgnoringAsciiCase(name, set.Name()))
                refuse(set.Name(), markerThere.kind, other.base);
        }
    }
}

// What the old recovery pieces give back: each goes before anything is written. One that
// cannot go, or a folder named like one, stops the split.
std::int64_t OldRecoveryPiecesOnDisk(const std::string& basePath, const Disk& disk)
{
    std::int64_t onDisk = 0;
    const std::string folder = SetLayout(basePath).Folder();
    for (const FoundPiece& piece : ListRecoveryPieces(basePath)) {
        const std::string path = folder + "\\" + piece.name;
        if (piece.folder)
            throw RunTimeError("SplitIntoPieces", path,
                               "a folder named like a recovery piece, which is not the split's to remove; move it elsewhere first");
        if (!piece.ordinaryFile)
            continue;  // a link that leads nowhere, a pipe: only the name goes
        CheckKillable(path);
        onDisk += disk.OnDisk(piece.length);
    }
    return onDisk;
}

void CheckBeforeHarm(const std::string& basePath, std::int64_t length, int pieceCount, int recoveryPieces)
{
    const SetLayout set(basePath);
    const RecoveryShape shape{recoveryPieces, length};
    CheckNameFits(set.Piece(pieceCount));  // "Disk 10" is longer than "Disk 9"
    if (recoveryPieces > 0)
        CheckNameFits(set.Recovery(recoveryPieces, shape));
    CheckNameFits(set.Checksum());
    const VolumeSpace space = FreeSpace(OutputFolder);
    Disk disk;
    if (space.clusterBytes > 0)
        disk.clusterBytes = static_cast<std::int64_t>(space.clusterBytes);

    // What the old set gives back: pieces 1 to N as the new ones replace them, the higher ones
    // only once pieces 2 to N are written.
    std::int64_t givenBackByReplaced = disk.OnDisk(OldChecksumLength(basePath)) + OldRecoveryPiecesOnDisk(basePath, disk);
    std::int64_t givenBackByHigher = 0;
    const std::string folder = set.Folder();
    for (const FoundPiece& piece : ListPieces(basePath)) {
        // A folder or a number beyond the last stops the split already (CheckNothingBlocksANewSet).
        if (piece.folder || piece.number > MaxPieceNumber)
            continue;
        const std::string path = folder + "\\" + piece.name;
        if (!piece.ordinaryFile) {
            // A FIFO, a device or a link that leads nowhere where a new piece is to go: no piece
            // can be made there. Above the new set it goes as it is, holding nothing.
            if (piece.number <= pieceCount)
                throw RunTimeError("SplitIntoPieces", path, "not an ordinary file");
            continue;
        }
        CheckKillable(path);
        (piece.number <= pieceCount ? givenBackByReplaced : givenBackByHigher) += disk.OnDisk(piece.length);
    }
    if (!space.known)
        return;  // only the writes can find the disk full

    // The most the folder holds more than now: once pieces 2 to N are written, and at the end,
    // with the recovery pieces, piece 1 and the checksum file.
    std::int64_t laterPieces = 0;
    for (int number = 2; number <= pieceCount; ++number)
        laterPieces += disk.OnDisk(SetLayout::PieceLength(length, number));
    const std::int64_t whole = laterPieces + disk.OnDisk(SetLayout::PieceLength(length, 1))
                               + recoveryPieces * disk.OnDisk(PieceCapacity)
                               + disk.OnDisk(SetChecksumLength(set.Name(), pieceCount, recoveryPieces > 0 ? shape : RecoveryShape{}));
    const std::int64_t needed = std::max(laterPieces - givenBackByReplaced,
                                         whole - givenBackByReplaced - givenBackByHigher);
    const auto free = static_cast<std::int64_t>(std::min<std::uint64_t>(space.freeBytes, INT64_MAX));
    if (needed > free)
        throw RunTimeError("SplitIntoPieces", basePath,
                           "not enough free space on the disk: the new set needs " + std::to_string(needed)
                               + " bytes"
                               + (givenBackByReplaced + givenBackByHigher > 0 ? " besides what the old one gives back" : "")
                               + ", and " + std::to_string(free) + " are free");
}

}  // namespace ModKestrovane

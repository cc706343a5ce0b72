/*
 * Measures files in whole clusters against what the diskette already holds under their names.
 * RoomFor gives the two sums that the split weighs against the free bytes before it writes;
 * MakeRoomBesideEarlierCopy then runs before each write. The last two functions word names and
 * byte counts for messages.
 */
#include "DisketteRoom.h"

#include "FileLayer.h"
#include "NameHolds.h"

namespace ModKestrovane {

namespace {

std::uint64_t OnDisk(std::size_t length, std::uint64_t clusterBytes)
{
    return static_cast<std::uint64_t>(
        SetLayout::OnDisk(static_cast<std::int64_t>(length), static_cast<std::int64_t>(clusterBytes)));
}

// What the diskette holds under the file's name already; nothing when it cannot tell, and the
// write then finds out.
NameHolds EarlierCopy(const DiskettePlace& place, const DisketteFile& file)
{
    try {
        return WhatHasTheName(place.PathOf(file.name));
    } catch (const FileLayer::RunTimeError&) {
        return {};
    }
}

}  // namespace

RoomNeeded RoomFor(const DiskettePlace& place, const std::vector<DisketteFile>& files, std::uint64_t clusterBytes)
{
    RoomNeeded room;
    for (const DisketteFile& file : files) {
        room.files += OnDisk(file.bytes.size(), clusterBytes);
        // With 512-byte clusters, a new file of 1000 bytes over a copy of 600 adds 1024 to both
        // sums.
        if (const NameHolds earlier = EarlierCopy(place, file); earlier.OrdinaryFile())
            room.earlierCopies += OnDisk(static_cast<std::size_t>(earlier.length), clusterBytes);
    }
    return room;
}

void MakeRoomBesideEarlierCopy(const DiskettePlace& place, const DisketteFile& file, std::uint64_t clusterBytes)
{
    if (!EarlierCopy(place, file).OrdinaryFile())
        return;
    const FileLayer::VolumeSpace space = FileLayer::FreeSpace(place.path);
    // The free bytes leave out the earlier copy, which still takes its clusters. When the space is
    // unknown, the copy stays.
    if (space.known && space.freeBytes < OnDisk(file.bytes.size(), clusterBytes))
        FileLayer::Kill(place.PathOf(file.name));
}

std::string NamesOf(const std::vector<DisketteFile>& files)
{
    std::string names;
    for (std::size_t i = 0; i < files.size(); ++i)
        names += (i == 0 ? "" : i + 1 == files.size() ? " and " : ", ") + files[i].name;
    return names;
}

std::string GroupedBytes(std::uint64_t count)
{
    std::string digits = std::to_string(count);
    // Going from the right keeps the positions still to come valid: 1457644 becomes 1457,644 at 4,
    // then 1,457,644 at 1. Stopping at 0 keeps 100 without a leading comma.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return digits;
}

}  // namespace ModKestrovane

#pragma once
// The room a diskette's files take, as the split onto diskettes counts it before it writes
// them: whole clusters of the volume in the drive (SetLayout::OnDisk), less what earlier copies
// of the same files on the diskette take already, since each new file replaces its copy.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "DisketteFlows.h"

namespace ModKestrovane {

// A file to go on a diskette: its name there and its bytes, which stay the caller's.
struct DisketteFile {
    std::string name;
    std::span<const unsigned char> bytes;
};

struct RoomNeeded {
    std::uint64_t files = 0;          // the files' clusters
    std::uint64_t earlierCopies = 0;  // the clusters of the copies of them the diskette holds
};

RoomNeeded RoomFor(const DiskettePlace& place, const std::vector<DisketteFile>& files, std::uint64_t clusterBytes);

// A file is written beside its earlier copy and replaces it only once checked, so both take
// room for a moment. Where the diskette cannot hold both (a full piece of another set, which
// the person agreed to replace, and the room check counted on what it gives back, so the new
// file is known to fit once it is gone), the earlier copy goes first.
void MakeRoomBesideEarlierCopy(const DiskettePlace& place, const DisketteFile& file, std::uint64_t clusterBytes);

// "report.doc Disk 3, report.doc and report.doc.sha256"
std::string NamesOf(const std::vector<DisketteFile>& files);

// "1,457,644": bytes as the questions and the reasons give them.
std::string GroupedBytes(std::uint64_t count);

}  // namespace ModKestrovane

#include "DisketteSplitPlan.h"

#include <algorithm>

#include "FileLayer.h"
#include "ModKestrovane.h"

namespace ModKestrovane {

DisketteSplitPlan PlanDiskettes(const std::string& sourcePath, std::int64_t length)
{
    DisketteSplitPlan plan;
    plan.name = FileNameFromPath(sourcePath);
    plan.length = length;
    const std::int64_t pieces = SetLayout::PieceCount(length);
    if (pieces > MaxPieceNumber)
        throw FileLayer::RunTimeError("SplitIntoPieces", sourcePath, "too large for the piece numbering");
    plan.pieces = static_cast<int>(pieces);
    // The diskettes hold the names as the host spells them, the checksum file's among them.
    plan.diskettes = static_cast<int>(std::max<std::int64_t>(1, DiskettesNeeded(FileLayer::HostSpelling(plan.name), length)));
    plan.checksumAlonePlanned = plan.diskettes > plan.pieces && plan.pieces > 0;
    return plan;
}

}  // namespace ModKestrovane

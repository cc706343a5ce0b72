#include "DisketteSplitPlan.h"

#include <algorithm>

#include "FileLayer.h"
#include "ModKestrovane.h"
#include "RecoveryPieces.h"

namespace ModKestrovane {

DisketteSplitPlan PlanDiskettes(const std::string& sourcePath, std::int64_t length, int recoveryPieces)
{
    DisketteSplitPlan plan;
    plan.name = FileNameFromPath(sourcePath);
    plan.length = length;
    const std::int64_t pieces = SetLayout::PieceCount(length);
    if (pieces > MaxPieceNumber)
        throw FileLayer::RunTimeError("SplitIntoPieces", sourcePath, "too large for the piece numbering");
    if (const std::string why = WhyNotCovered(pieces, recoveryPieces); !why.empty())
        throw FileLayer::RunTimeError("SplitIntoPieces", sourcePath, why);
    plan.pieces = static_cast<int>(pieces);
    plan.recoveryPieces = pieces > 0 ? recoveryPieces : 0;
    // The diskettes hold the names as the host spells them, the checksum file's among them.
    const std::int64_t setDiskettes = DiskettesNeeded(FileLayer::HostSpelling(plan.name), length, plan.recoveryPieces);
    plan.diskettes = static_cast<int>(std::max<std::int64_t>(1, setDiskettes)) + plan.recoveryPieces;
    plan.checksumAlonePlanned = setDiskettes > plan.pieces && plan.pieces > 0;
    return plan;
}

}  // namespace ModKestrovane

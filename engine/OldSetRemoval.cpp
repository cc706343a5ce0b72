/*
 * Clears what is left of a set after its first piece is gone, taking the names from the folder's
 * listing and returning the failures as text.
 */
#include "OldSetRemoval.h"

#include <exception>

#include "FileLayer.h"
#include "ModKestrovane.h"
#include "PieceListing.h"

namespace ModKestrovane {

using namespace FileLayer;

std::string RemoveRestOfOldSet(const std::string& basePath) noexcept
{
    std::string stays;
    try {
        const std::string folder = SetLayout(basePath).Folder();
        for (const FoundPiece& piece : ListPieces(basePath)) {
            if (piece.folder || piece.number == 1 || piece.number > MaxPieceNumber)
                continue;  // not the split's to remove
            // Caught piece by piece, so one that cannot be deleted does not spare those after it;
            // the outer catch takes a failed listing.
            try {
                Kill(folder + "\\" + piece.name);
            } catch (const RunTimeError& error) {
                stays += "\n" + piece.name + " stays: " + error.Reason();
            }
        }
    } catch (const std::exception& error) {
        stays += "\nthe rest of the old set stays: " + FailureReason(error);
    }
    return stays;
}

}  // namespace ModKestrovane

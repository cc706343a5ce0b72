// The check of a set against its checksum file, without writing anything: every piece is read
// and hashed, and every difference from the list is named, not only the first. A set with
// recovery pieces is checked by RecoveryCheck.h, which names the recovery pieces too and says
// whether the set can be rebuilt.
#include "ModKestrovane.h"

#include <algorithm>

#include "CopyBuffer.h"
#include "OpenedFile.h"
#include "PieceListing.h"
#include "RecoveryCheck.h"
#include "SetChecksum.h"
#include "Sha256.h"
#include "Stopping.h"

namespace ModKestrovane {

using namespace FileLayer;

namespace {

FileLayer::Sha256Digest DigestOf(const std::string& path, unsigned char* buffer, Sha256& wholeFile)
{
    const OpenedFile file(path, OpenFor::Reading);
    Sha256 digest;
    for (;;) {
        ProgressReporter::StopIfInterrupted();  // a slow read is no reason to ignore Ctrl-C
        const DWORD got = file.ReadUpTo(buffer, static_cast<DWORD>(PieceCapacity));
        if (got == 0)
            break;
        digest.Update(buffer, got);
        wholeFile.Update(buffer, got);
    }
    return digest.Finish();
}

enum class Found { Nothing, NoOrdinaryFile, Piece };

// What the folder holds of each piece the checksum file lists (indexed by number, from 1); a
// name that is no listed piece, or no ordinary file, is among the check's problems.
std::vector<Found> PiecesFound(const std::string& containerPath, const std::string& checksumName, SetCheck& check)
{
    std::vector<Found> found(static_cast<std::size_t>(check.piecesListed) + 1, Found::Nothing);
    for (const FoundPiece& piece : ListPieces(containerPath)) {
        if (piece.number < 1 || piece.number > check.piecesListed) {
            check.problems.push_back(piece.name + " is not listed in " + checksumName);
        } else if (!piece.ordinaryFile) {
            check.problems.push_back(piece.name + " is not an ordinary file");
            found[static_cast<std::size_t>(piece.number)] = Found::NoOrdinaryFile;
        } else {
            found[static_cast<std::size_t>(piece.number)] = Found::Piece;
        }
    }
    return found;
}

}  // namespace

SetCheck VerifySet(const std::string& chosenPath)
{
    SetCheck check;
    try {
        if (chosenPath.empty())
            throw RunTimeError("VerifySet", "", "no file was chosen");
        // A set with recovery pieces may be named by any of its files, and is checked whole.
        const std::string containerPath = SetOfChosenFile(chosenPath);
        if (const std::optional<RecoverySet> recovery = SurveyRecoverySet(containerPath))
            return CheckOf(*recovery, ExamineRecoverySet(*recovery));
        const SetLayout set(containerPath);
        const std::optional<ListedSet> listed = ReadSetChecksum(containerPath);
        if (!listed)
            throw RunTimeError("VerifySet", set.Checksum(), "there is no such file beside the set");
        check.piecesListed = static_cast<int>(listed->pieceDigests.size());
        const std::string checksumName = FileNameFromPath(set.Checksum());

        const std::vector<Found> found = PiecesFound(containerPath, checksumName, check);

        const CopyBuffer buffer(static_cast<std::size_t>(PieceCapacity));
        Sha256 wholeFile;
        bool wholeFileKnown = true;
        for (int number = 1; number <= check.piecesListed; ++number) {
            const std::string piece = FileNameFromPath(set.Piece(number));
            if (found[static_cast<std::size_t>(number)] != Found::Piece) {
                if (found[static_cast<std::size_t>(number)] == Found::Nothing)
                    check.problems.push_back(piece + " is missing: " + checksumName + " lists "
                                             + std::to_string(check.piecesListed) + " pieces");
                wholeFileKnown = false;
                continue;
            }
            if (DigestOf(set.Piece(number), buffer.Data(), wholeFile)
                == listed->pieceDigests[static_cast<std::size_t>(number - 1)])
                ++check.piecesMatched;
            else
                check.problems.push_back(DoesNotMatch(piece, containerPath));
        }
        if (wholeFileKnown && check.problems.empty() && wholeFile.Finish() != listed->wholeFileDigest)
            check.problems.push_back(DoesNotMatch(set.Name(), containerPath));
    } catch (const Stopped& stop) {
        check.stopped = true;
        check.problems.push_back(stop.reason);
    } catch (const std::exception& error) {
        check.stopped = ProgressReporter::BrokenOffByStop(error);
        check.problems.push_back(check.stopped ? "interrupted" : FailureReason(error));
    }
    check.matched = check.problems.empty();
    return check;
}

}  // namespace ModKestrovane

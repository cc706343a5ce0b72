// The join: the container is replaced by its pieces, 1, 2, ... N end to end. The new content is
// built in a file of its own beside the container and put in the container's place in one step
// only when it is complete and on the disk, so a join that fails or is stopped leaves the
// container exactly as the user left it. Any failure ends in the one failure report below; the
// pieces are only read.
#include "ModKestrovane.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <utility>

#include "CopyBuffer.h"
#include "FlushBehind.h"
#include "JoinPiecesFrom.h"
#include "OpenedFile.h"
#include "PathText.h"
#include "PieceListing.h"
#include "SetChecksum.h"
#include "Stopping.h"
#include "TemporaryFile.h"

namespace ModKestrovane {

using namespace FileLayer;

namespace {

constexpr const char* JoinFailedPrompt = "The file could not be located or \r\n You did not choose a file";
constexpr const char* JoinFailedTitle = "Join Failed";
constexpr const char* JoinFailedStatus = "Join Files Failed";
constexpr const char* JoinedStatus = "The Files have been successfully joined";
constexpr const char* JoinCancelledStatus = "Join cancelled";

// Copies one piece whole to the end of the new content, a buffer's worth at a time (one read
// and one write for any piece a split made), then has it flushed while the next one is read.
std::int64_t AppendPiece(const OpenedFile& target, const std::string& piecePath, unsigned char* buffer,
                         FlushBehind& flushes)
{
    const std::int64_t length = FileLen(piecePath);
    const OpenedFile piece(piecePath, OpenFor::Reading);
    for (std::int64_t remaining = length; remaining > 0;) {
        const auto chunk = static_cast<DWORD>(std::min(remaining, PieceCapacity));
        if (piece.ReadUpTo(buffer, chunk) != chunk)
            throw RunTimeError("ReadFile", piecePath, "the piece is shorter than its length");
        target.WriteAll(buffer, chunk);
        remaining -= chunk;
    }
    flushes.Flush(target);
    return length;
}

// The pieces in the folder must be exactly those the checksum file lists.
void CheckPiecesAreThoseListed(const std::string& containerPath, int pieceCount, const ListedSet& listed)
{
    const auto listedCount = static_cast<int>(listed.pieceDigests.size());
    const SetLayout set(containerPath);
    const std::string checksumName = FileNameFromPath(set.Checksum());
    if (pieceCount < listedCount)
        throw RunTimeError("JoinPieces", "",
                           FileNameFromPath(set.Piece(pieceCount + 1)) + " is missing: " + checksumName
                               + " lists " + std::to_string(listedCount) + " pieces");
    if (pieceCount > listedCount)
        throw RunTimeError("JoinPieces", "",
                           FileNameFromPath(set.Piece(listedCount + 1)) + " is not in " + checksumName
                               + ", which lists " + std::to_string(listedCount) + " pieces");
}

// Copies the pieces of a set with a checksum file, hashing each on other threads while the
// next is read and written: a piece a split made in one read, into a buffer of the digests',
// and one write; a longer one, cut by another tool, a buffer's worth at a time, its digest
// taken across them, since the checksum file is what bounds the set.
SetDigests AppendCheckedPieces(const OpenedFile& target, const std::string& containerPath, int pieceCount,
                               const ProgressReporter& reporter, FlushBehind& flushes)
{
    BackgroundDigest digests(static_cast<std::size_t>(PieceCapacity));
    std::int64_t bytesDone = 0;
    for (int number = 1; number <= pieceCount; ++number) {
        reporter.Report(number - 1, bytesDone);
        const std::string piecePath = SetLayout(containerPath).Piece(number);
        const std::int64_t length = FileLen(piecePath);
        const OpenedFile piece(piecePath, OpenFor::Reading);
        std::int64_t remaining = length;
        do {
            ProgressReporter::StopIfInterrupted();  // a piece of gigabytes is no reason to ignore Ctrl-C
            unsigned char* buffer = digests.FreeBuffer();
            const auto chunk = static_cast<DWORD>(std::min(remaining, PieceCapacity));
            if (piece.ReadUpTo(buffer, chunk) != chunk)
                throw RunTimeError("ReadFile", piecePath, "the piece is shorter than its length");
            remaining -= chunk;
            if (remaining > 0)
                digests.HashPart(chunk);
            else
                digests.Hash(chunk);
            target.WriteAll(buffer, chunk);
        } while (remaining > 0);
        flushes.Flush(target);
        bytesDone += length;
    }
    return digests.Finish();
}

// Without a checksum file nothing tells a whole set from one whose later diskettes were never
// copied, but a last piece that fills a diskette is the sign that there may have been more.
ReportNote UncheckedEndNote(const std::string& containerPath, int pieceCount)
{
    const SetLayout set(containerPath);
    return {ReportNote::Kind::Warning,
            HostSpelling(FileNameFromPath(set.Piece(pieceCount))) + " fills a whole diskette and no "
                + HostSpelling(FileNameFromPath(set.Checksum())) + " tells that it is the last: later diskettes"
                + " may not have been copied"};
}

// A reason about pieces kept under a name of the program's own (the diskette mode's) names them
// as the person knows them: "report.doc Disk 3", "report.doc.sha256".
std::string NamedAsKnown(std::string reason, const std::string& piecesBase, const std::string& containerPath)
{
    if (piecesBase == containerPath)
        return reason;
    const std::string kept = HostSpelling(FileNameFromPath(piecesBase));
    const std::string known = HostSpelling(FileNameFromPath(containerPath));
    for (std::size_t at = reason.find(kept); at != std::string::npos; at = reason.find(kept, at + known.size()))
        reason.replace(at, kept.size(), known);
    return reason;
}

}  // namespace

Outcome JoinPieces(std::string containerPath, StatusLabel& label, MessageBoxService& messageBoxes,
                   ProgressObserver* progress)
{
    const std::string piecesBase = containerPath;
    return JoinPiecesFrom(std::move(containerPath), piecesBase, label, messageBoxes, progress);
}

Outcome JoinPiecesFrom(std::string containerPath, const std::string& piecesBase, StatusLabel& label,
                       MessageBoxService& messageBoxes, ProgressObserver* progress)
{
    try {
        ProgressReporter::StopIfInterrupted();  // asked for before the join began: nothing is touched
        if (containerPath.empty())
            throw RunTimeError("JoinPieces", "", "no file was chosen");
        const SetLayout pieceSet(piecesBase);
        if (!FileExists(pieceSet.Piece(1)))
            throw RunTimeError("JoinPieces", pieceSet.Piece(1), "not found beside the chosen file");
        // Held until its replacement: no split or join of the same name can run meanwhile.
        std::optional<OpenedFile> container(std::in_place, containerPath, OpenFor::HoldingJoin);
        label.SetText("");

        const std::vector<FoundPiece> pieces = ListPieces(piecesBase);
        const int pieceCount = CompleteSetCount(piecesBase, pieces);
        const std::int64_t byteCount = std::accumulate(pieces.begin(), pieces.end(), std::int64_t{0},
                                                       [](std::int64_t sum, const FoundPiece& p) { return sum + p.length; });
        const ProgressReporter reporter(progress, pieceCount, byteCount);

        // With a checksum file beside it, the set is checked before anything is replaced.
        const std::optional<ListedSet> listed = ReadSetChecksum(piecesBase);
        if (listed)
            CheckPiecesAreThoseListed(piecesBase, pieceCount, *listed);

        TemporaryFile content(containerPath, "join");
        // Content the user kept private stays private, from its first byte: a join killed
        // outright leaves no copy that others may read.
        if (CopyAccessRights(container->Handle(), content.File().Handle()) == 0)
            ThrowLastError("CopyAccessRights", containerPath);
        // The new content is flushed after every piece, while the next one is read and written
        // (see FlushBehind.h). Measured on an ext4 disk, a join of 256 MiB took 0.57 s with each
        // flush waited for, 0.48 s with one under way behind the copy and 0.44 s with two.
        FlushBehind flushes(2, [&reporter] { reporter.StillWorking(); });  // after the content: it ends before the file is closed
        if (listed) {
            const SetDigests digests
                = AppendCheckedPieces(content.File(), piecesBase, pieceCount, reporter, flushes);
            for (int number = 1; number <= pieceCount; ++number)
                if (digests.pieceDigests[static_cast<std::size_t>(number - 1)]
                    != listed->pieceDigests[static_cast<std::size_t>(number - 1)])
                    throw RunTimeError("JoinPieces", "",
                                       DoesNotMatch(FileNameFromPath(SetLayout(containerPath).Piece(number)), containerPath));
            if (digests.wholeFileDigest != listed->wholeFileDigest)
                throw RunTimeError("JoinPieces", "", DoesNotMatch(SetLayout(containerPath).Name(), containerPath));
        } else {
            const CopyBuffer buffer(static_cast<std::size_t>(PieceCapacity));
            std::int64_t bytesDone = 0;
            for (int number = 1; number <= pieceCount; ++number) {
                reporter.Report(number - 1, bytesDone);
                bytesDone += AppendPiece(content.File(), pieceSet.Piece(number), buffer.Data(), flushes);
            }
        }
        flushes.WaitUntilDone();  // the whole content is on the disk
        ProgressReporter::StopIfInterrupted();  // the last moment at which a stop changes nothing

        container.reset();  // a file that is open cannot be replaced on Windows
        try {
            content.Place(true);
        } catch (const std::exception& failure) {
            if (!content.Placed())
                throw;
            // The container holds the whole new content; only the disk's confirmation of the
            // change is missing. That is no failed join, but the user is told, and the run is
            // not counted as done.
            const std::string reason = FailureReason(failure);
            label.SetText(JoinedStatus);
            messageBoxes.MsgBox(reason, MsgBoxStyle::Exclamation, "");
            return {false, false, reason};
        }
        reporter.Finished(pieceCount, byteCount);

        if (!listed && pieces.back().length == PieceCapacity)
            label.SetTextWithNotes(JoinedStatus, {UncheckedEndNote(containerPath, pieceCount)});
        else
            label.SetText(JoinedStatus);
        return {true, false, ""};
    } catch (const Stopped& stop) {
        label.SetText(JoinCancelledStatus);
        return {false, true, stop.reason};
    } catch (const std::exception& failure) {
        if (ProgressReporter::BrokenOffByStop(failure)) {
            label.SetText(JoinCancelledStatus);
            return {false, true, "interrupted"};
        }
        const std::string reason = NamedAsKnown(FailureReason(failure), piecesBase, containerPath);
        messageBoxes.FailureBox(JoinFailedPrompt, JoinFailedTitle, reason);
        label.SetText(JoinFailedStatus);
        return {false, false, reason};
    }
}

}  // namespace ModKestrovane

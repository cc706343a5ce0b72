// The join: the container is replaced by its pieces, 1, 2, ... N end to end. The new content is
// built in a file of its own beside the container and put in the container's place in one step
// only when it is complete and on the disk, so a join that fails or is stopped leaves the
// container exactly as the user left it. Any failure ends in the one failure report below; the
// pieces are only read.
//
// A set with recovery pieces (RecoverySet.h) is joined by RecoveryJoin.h's copy instead, which
// rebuilds what is lost; such a set may be chosen by any of its files, and its marker is made
// when it is missing (and removed again when the join fails).
#include "ModKestrovane.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <utility>

#include "CopyBuffer.h"
#include "FlushBehind.h"
#include "JoinContent.h"
#include "JoinPiecesFrom.h"
#include "NameHolds.h"
#include "OpenedFile.h"
#include "PathText.h"
#include "PieceListing.h"
#include "RecoveryJoin.h"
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

// A member's name as the person knows it: of the container's set, not of the pieces' base.
std::string KnownName(const RecoverySet& set, int member, const std::string& containerPath)
{
    const SetLayout known(containerPath);
    return FileNameFromPath(member < set.pieces ? known.Piece(member + 1)
                                                : known.Recovery(member - set.pieces + 1, set.shape));
}

std::string NamesOf(const RecoverySet& set, const std::vector<int>& members, const std::string& containerPath)
{
    std::string names;
    for (std::size_t k = 0; k < members.size(); ++k)
        names += (k == 0 ? "" : k + 1 == members.size() ? " and " : ", ") + KnownName(set, members[k], containerPath);
    return names;
}

// The lines after the join's own: what was rebuilt, what of the checksum file was wrong or
// missing, which file holds the joined file when it was not the one chosen or was made.
std::string RecoveryNotes(const RecoverySet& set, const RecoveryJoinReport& report, const std::string& containerPath,
                          bool markerMade, bool otherChosen)
{
    const std::string name = FileNameFromPath(containerPath);
    const std::string checksumName = FileNameFromPath(SetLayout(containerPath).Checksum());
    std::string notes;
    if (!report.rebuilt.empty())
        notes += "\r\n" + NamesOf(set, report.rebuilt, containerPath)
                 + (report.rebuilt.size() == 1 ? " was" : " were") + " rebuilt from the recovery pieces";
    for (const int member : report.listedWrongly)
        notes += "\r\n" + checksumName + " is damaged: its line for " + KnownName(set, member, containerPath)
                 + " is wrong, and the file agrees with the rest of the set";
    if (report.wholeListedWrongly)
        notes += "\r\n" + checksumName + " is damaged: its line for " + name
                 + " is wrong, and every piece matches its own line";
    if (!set.listed)
        notes += "\r\n" + NamedAsKnown(set.checksumProblem, set.base, containerPath)
                 + ": the set was joined by its recovery pieces' names";
    if (markerMade)
        notes += "\r\n" + name + " was missing: it has been made, and holds the joined file";
    else if (otherChosen)
        notes += "\r\n" + name + " holds the joined file";
    return notes;
}

// What the new content holds, and what the status says of it: lines after the join's own, and
// notes on what it could not check.
struct JoinedContent {
    int pieceCount = 0;
    std::int64_t byteCount = 0;
    std::string notes;
    std::vector<ReportNote> reportNotes;
};

// The content of a set with recovery pieces.
JoinedContent WriteContent(const RecoverySet& set, const std::string& containerPath, bool markerMade, bool otherChosen,
                           ProgressObserver* progress, HANDLE container, std::optional<TemporaryFile>& content)
{
    JoinedContent joined{set.pieces, set.shape.fileLength, "", {}};
    const ProgressReporter reporter(progress, joined.pieceCount, joined.byteCount);
    const RecoveryJoinReport report = WriteRecoveredContent(set, containerPath, container, reporter, content);
    joined.notes = RecoveryNotes(set, report, containerPath, markerMade, otherChosen);
    return joined;
}

// The content of a set without recovery pieces, as every join made it before them.
JoinedContent WriteContent(const std::string& piecesBase, const std::string& containerPath,
                           const std::optional<ListedSet>& listed, ProgressObserver* progress, HANDLE container,
                           std::optional<TemporaryFile>& content)
{
    const SetLayout pieceSet(piecesBase);
    const std::vector<FoundPiece> pieces = ListPieces(piecesBase);
    const int pieceCount = CompleteSetCount(piecesBase, pieces);
    const std::int64_t byteCount = std::accumulate(pieces.begin(), pieces.end(), std::int64_t{0},
                                                   [](std::int64_t sum, const FoundPiece& p) { return sum + p.length; });
    const ProgressReporter reporter(progress, pieceCount, byteCount);

    // With a checksum file beside it, the set is checked before anything is replaced.
    if (listed)
        CheckPiecesAreThoseListed(piecesBase, pieceCount, *listed);

    // Content the user kept private stays private from the moment the file exists, and takes
    // the container's owner too before its first byte: a join killed outright leaves no copy
    // that others may read.
    content.emplace(containerPath, "join", false, container);
    if (CopyAccessRights(container, content->File().Handle()) == 0)
        ThrowLastError("CopyAccessRights", containerPath);
    // The new content is flushed after every piece, while the next one is read and written
    // (see FlushBehind.h). Measured on an ext4 disk, a join of 256 MiB took 0.57 s with each
    // flush waited for, 0.48 s with one under way behind the copy and 0.44 s with two.
    FlushBehind flushes(2, [&reporter] { reporter.StillWorking(); });  // after the content: it ends before the file is closed
    if (listed) {
        const SetDigests digests = AppendCheckedPieces(content->File(), piecesBase, pieceCount, reporter, flushes);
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
            bytesDone += AppendPiece(content->File(), pieceSet.Piece(number), buffer.Data(), flushes);
        }
    }
    flushes.WaitUntilDone();  // the whole content is on the disk
    JoinedContent joined{pieceCount, byteCount, "", {}};
    if (!listed && pieces.back().length == PieceCapacity)
        joined.reportNotes.push_back(UncheckedEndNote(containerPath, pieceCount));
    return joined;
}

// A marker made for a set with recovery pieces whose own was lost; it goes again, while it is
// still empty, when the join does not put the joined file in its place.
class MadeMarker {
public:
    MadeMarker(const std::string& path, bool make) : m_path(path)
    {
        if (!make || WhatHasTheName(path).kind != NameHolds::Kind::Nothing)
            return;
        OpenedFile(path, OpenFor::WritingNew).CloseWritten();
        m_made = true;
    }
    ~MadeMarker()
    {
        if (!m_made || m_kept)
            return;
        try {
            if (FileLen(m_path) == 0)
                Kill(m_path);
        } catch (const std::exception&) {
            // It stays: the failure report follows all the same.
        }
    }
    MadeMarker(const MadeMarker&) = delete;
    MadeMarker& operator=(const MadeMarker&) = delete;

    bool Made() const { return m_made; }
    void Keep() { m_kept = true; }

private:
    std::string m_path;
    bool m_made = false;
    bool m_kept = false;
};

// Whether the join needs the recovery pieces: without piece 1 or the marker, only a set with
// recovery pieces can join, its marker made. Throws when piece 1 is missing and there are none.
bool NeedsRecoveryPieces(const std::string& containerPath, const std::string& piecesBase)
{
    const SetLayout pieceSet(piecesBase);
    if (FileExists(pieceSet.Piece(1)) && FileExists(containerPath))
        return false;
    const bool hasRecovery = SurveyRecoverySet(piecesBase).has_value();
    if (!hasRecovery && !FileExists(pieceSet.Piece(1)))
        throw RunTimeError("JoinPieces", pieceSet.Piece(1), "not found beside the chosen file");
    return hasRecovery;
}

Outcome JoinSet(std::string containerPath, const std::string& piecesBase, bool otherChosen, StatusLabel& label,
                MessageBoxService& messageBoxes, ProgressObserver* progress)
{
    try {
        ProgressReporter::StopIfInterrupted();  // asked for before the join began: nothing is touched
        if (containerPath.empty())
            throw RunTimeError("JoinPieces", "", "no file was chosen");
        MadeMarker marker(containerPath, NeedsRecoveryPieces(containerPath, piecesBase));
        // Held until its replacement: no split or join of the same name can run meanwhile.
        std::optional<OpenedFile> container(std::in_place, containerPath, OpenFor::HoldingJoin);
        label.SetText("");
        // What the set is, once no split of it can be under way.
        std::optional<ListedSet> listed;
        const std::optional<RecoverySet> recovery = SurveyRecoverySet(piecesBase, &listed);

        std::optional<TemporaryFile> content;
        const JoinedContent joined
            = recovery ? WriteContent(*recovery, containerPath, marker.Made(), otherChosen, progress, container->Handle(), content)
                       : WriteContent(piecesBase, containerPath, listed, progress, container->Handle(), content);
        const ProgressReporter reporter(progress, joined.pieceCount, joined.byteCount);
        const std::string& notes = joined.notes;
        ProgressReporter::StopIfInterrupted();  // the last moment at which a stop changes nothing

        container.reset();  // a file that is open cannot be replaced on Windows
        try {
            content->Place(true);
        } catch (const std::exception& failure) {
            if (!content->Placed())
                throw;
            marker.Keep();
            // The container holds the whole new content; only the disk's confirmation of the
            // change is missing. That is no failed join, but the user is told, and the run is
            // not counted as done.
            const std::string reason = FailureReason(failure);
            label.SetText(JoinedStatus + notes);
            messageBoxes.MsgBox(reason, MsgBoxStyle::Exclamation, "");
            return {false, false, reason};
        }
        marker.Keep();
        reporter.Finished(joined.pieceCount, joined.byteCount);

        label.SetTextWithNotes(JoinedStatus + notes, joined.reportNotes);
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

}  // namespace

Outcome JoinPieces(std::string containerPath, StatusLabel& label, MessageBoxService& messageBoxes,
                   ProgressObserver* progress)
{
    // A set with recovery pieces may be chosen by any of its files.
    std::string base = containerPath;
    try {
        base = SetOfChosenFile(containerPath);
    } catch (const std::exception&) {
        // The join of the file as chosen gives the reason.
    }
    const bool otherChosen = base != containerPath;
    return JoinSet(base, base, otherChosen, label, messageBoxes, progress);
}

JoinedFile JoinedFileOf(const std::string& chosenPath)
{
    JoinedFile joined{chosenPath, false};
    try {
        joined.path = SetOfChosenFile(chosenPath);
        joined.hasRecovery = SurveyRecoverySet(joined.path).has_value();
    } catch (const std::exception&) {
        // The file as chosen, as the join itself takes it when its set cannot be told.
    }
    return joined;
}

Outcome JoinPiecesFrom(std::string containerPath, const std::string& piecesBase, StatusLabel& label,
                       MessageBoxService& messageBoxes, ProgressObserver* progress)
{
    return JoinSet(std::move(containerPath), piecesBase, false, label, messageBoxes, progress);
}

}  // namespace ModKestrovane

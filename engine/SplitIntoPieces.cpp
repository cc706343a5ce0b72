// The split: the size report first, then the output folder, the empty file and the pieces.
// The empty file is held for the whole split, so a second split or a join of the same name
// cannot mix its files with this one's. Any failure ends in the one failure report below; the
// source is only ever read.
//
// The split's safety order, written here alone (the other files point here). Whatever stops a
// split (a failure, a stop, a kill, a power cut), the folder holds at every instant the complete
// old set (for a moment without its checksum file, which joins into the old file all the same),
// the complete new set, or a set without its piece 1, which no join accepts:
//   1. Nothing is changed before what can be known is checked (ChecksBeforeHarm.h): the old
//      files may go, the new names fit, the disk has room, and no name the new set makes,
//      replaces or removes belongs to another set in the folder.
//   2. The old checksum file, every old recovery piece and the old piece 1 are deleted, in that
//      order, and the folder is flushed: that is on the disk before anything else changes. (A
//      join rebuilds a missing piece from recovery pieces: the old ones must never meet new
//      pieces.)
//   3. Pieces 2 to N are written, each flushed (a few at a time behind the copy, FlushBehind.h),
//      and all of them are on the disk before the next step.
//   4. Every older piece above N is removed (OldSetRemoval.h for what goes on a stop).
//   5. The recovery pieces, if any, are written each under a temporary name, flushed and given
//      its name: from here a folder without piece 1 holds complete new pieces and complete
//      recovery pieces of them, from which a join rebuilds the new piece 1. Then the new
//      checksum file is written under a temporary name, flushed and given its name.
//   6. Piece 1 comes back last: written under a temporary name, flushed, and put in place in one
//      step (TemporaryFile.h), never over whatever took its name meanwhile. Until that step the
//      folder holds no piece 1.
// A split that does not reach its end removes what it wrote; once the old piece 1 went, the rest
// of the old set too, naming what could not go; one that writes no piece removes nothing of an
// existing set.
#include "ModKestrovane.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "ChecksBeforeHarm.h"
#include "FlushBehind.h"
#include "MakeFolder.h"
#include "NameHolds.h"
#include "OldSetRemoval.h"
#include "OpenedFile.h"
#include "PieceListing.h"
#include "RecoveryCode.h"
#include "RecoveryPieces.h"
#include "SetChecksum.h"
#include "Stopping.h"
#include "TemporaryFile.h"

namespace ModKestrovane {

using namespace FileLayer;

namespace {

constexpr const char* SplitFailedPrompt = "Split Files Failed  or \r\n You did not choose a file";
constexpr const char* SplitFailedTitle = "Split Failed";
constexpr const char* SplitCancelledStatus = "Split cancelled";
// Measured on an ext4 disk: four flushes under way at once took a split of 256 MiB from 0.60 s
// to 0.36 s; more gained nothing.
constexpr int PiecesFlushedAtOnce = 4;

// Writes the set of one source; on any way out short of its end it removes the pieces it made.
class SetWriter {
public:
    SetWriter(std::string basePath, const OpenedFile& source, std::int64_t length, int recoveryPieces,
              ProgressObserver* observer)
        : m_basePath(std::move(basePath))
        , m_source(source)
        , m_length(length)
        , m_pieceCount(static_cast<int>(SetLayout::PieceCount(length)))
        , m_recoveryPieces(recoveryPieces)
        , m_progress(observer, m_pieceCount, length)
    {
    }

    // Whether the folder is still as the split found it: no file of the old set removed, no
    // file of the new one made.
    bool FolderAsItWas() const { return !m_folderChanged; }

    void Write()
    {
        try {
            WriteInSafeOrder();
        } catch (...) {
            RemoveWhatWasWritten();
            // Without its piece 1 the old set joins with nothing: it goes too, and what cannot
            // go is named with the reason.
            const std::string stays = m_oldSetBroken ? RemoveRestOfOldSet(m_basePath) : "";
            if (stays.empty())
                throw;
            try {
                throw;
            } catch (Stopped& stop) {
                stop.reason += stays;
                throw;
            } catch (const RunTimeError& error) {
                if (ProgressReporter::BrokenOffByStop(error))
                    throw Stopped{"interrupted" + stays};
                throw RunTimeError(error.Operation(), error.Path(), error.Reason() + stays, error.ErrorCode());
            } catch (const std::exception& error) {  // a failure that names no file: an observer's
                throw RunTimeError("SplitIntoPieces", "", FailureReason(error) + stays);
            }
        }
    }

private:
    // The steps of the safety order above, in that order.
    void WriteInSafeOrder()
    {
        m_progress.Report(0, 0);
        if (m_pieceCount == 0)
            return;  // nothing to write, so nothing of an existing set is touched

        // What would keep the new set from joining, and is not the split's to remove, stops it
        // before it changes anything; so does a failure knowable now (CheckBeforeHarm).
        CheckNothingBlocksANewSet(m_basePath);
        CheckBeforeHarm(m_basePath, m_length, m_pieceCount, m_recoveryPieces);
        RemoveOldChecksumAndFirstPiece();

        // Each piece is read into a buffer of the digests' and hashed on threads of their own
        // while it is written (see BackgroundDigest.h). Piece 1's bytes are kept from the first
        // read until they are written last.
        BackgroundDigest digests(static_cast<std::size_t>(PieceCapacity));
        // The recovery pieces take in each piece as it is read (RecoveryPieces.h).
        std::optional<RecoveryPieces> recovery;
        if (m_recoveryPieces > 0)
            recovery.emplace(m_pieceCount, m_recoveryPieces);
        unsigned char* first = digests.FreeBuffer();
        const DWORD firstLength = ReadExactly(first, 1);
        digests.HashAndKeep(firstLength);
        if (recovery)
            recovery->Add(1, first, firstLength);
        WriteLaterPieces(digests, firstLength, recovery ? &*recovery : nullptr);

        // Pieces above the last one belong to an earlier split of a larger file of the same
        // name; a join would take them in. One that cannot go fails the split.
        RemovePiecesFrom(m_basePath, m_pieceCount + 1, false);

        ProgressReporter::StopIfInterrupted();
        RecoveryDigests recoveryDigests;
        if (recovery) {
            m_folderChanged = true;
            recoveryDigests = recovery->Write(m_basePath, m_length, m_written, m_source.Handle());
        }
        PlaceChecksum(digests.Finish(), recoveryDigests);
        PlaceFirstPiece(first, firstLength);
        m_progress.Finished(m_pieceCount, m_length);
    }

    // The checksum file is part of the set: a stale one never describes these pieces. It goes
    // just before piece 1, so a name of it that cannot go leaves the old set whole, and the old
    // set without it still joins into the old file; so do the old recovery pieces.
    void RemoveOldChecksumAndFirstPiece()
    {
        const bool oldChecksumThere = RemoveSetChecksum(m_basePath);
        m_folderChanged = oldChecksumThere;
        const bool oldRecoveryThere = RemoveRecoveryPieces(m_basePath);
        m_folderChanged = m_folderChanged || oldRecoveryThere;
        const std::string firstPiece = SetLayout(m_basePath).Piece(1);
        const bool oldSetThere = FileExists(firstPiece);
        if (oldSetThere) {
            Kill(firstPiece);
            m_oldSetBroken = true;
            m_folderChanged = true;
        }
        if (oldSetThere || oldChecksumThere || oldRecoveryThere)
            FlushFolder(OutputFolder);  // gone for good before anything else changes
    }

    // Pieces 2 to N, flushed a few at a time behind the copy (see FlushBehind.h); all of them are
    // on the disk when this returns.
    void WriteLaterPieces(BackgroundDigest& digests, DWORD firstLength, RecoveryPieces* recovery)
    {
        FlushBehind flushes(PiecesFlushedAtOnce, [this] { m_progress.StillWorking(); });
        std::int64_t bytesDone = firstLength;
        for (int number = 2; number <= m_pieceCount; ++number) {
            unsigned char* buffer = digests.FreeBuffer();
            const DWORD length = ReadExactly(buffer, number);
            digests.Hash(length);
            if (recovery != nullptr)
                recovery->Add(number, buffer, length);
            WritePiece(number, buffer, length, flushes);
            bytesDone += length;
            m_progress.Report(number - 1, bytesDone - firstLength);
        }
        flushes.WaitUntilDone();
    }

    // A file of that name that is not this split's (it went at the start) stops it unharmed.
    void PlaceChecksum(const SetDigests& digests, const RecoveryDigests& recovery)
    {
        bool checksumPlaced = false;
        try {
            WriteSetChecksum(m_basePath, digests, recovery, checksumPlaced, m_source.Handle());
        } catch (...) {
            if (checksumPlaced) {  // in place, but not confirmed on the disk
                m_written.push_back(SetLayout(m_basePath).Checksum());
                m_folderChanged = true;
            }
            throw;
        }
        m_written.push_back(SetLayout(m_basePath).Checksum());
        m_folderChanged = true;
    }

    void PlaceFirstPiece(const unsigned char* first, DWORD firstLength)
    {
        TemporaryFile piece(SetLayout(m_basePath).Piece(1), "split", false, m_source.Handle());
        piece.File().WriteAll(first, firstLength);
        piece.File().Flush();
        ProgressReporter::StopIfInterrupted();  // the last moment at which a stop leaves no set
        try {
            // Whatever took the name since the old piece 1 went is not this split's to replace.
            piece.Place(false);  // the set is complete, and on the disk
        } catch (...) {
            if (piece.Placed()) {  // complete but not confirmed on the disk: it must stay whole
                m_written.clear();
                m_oldSetBroken = false;
            }
            throw;
        }
        m_written.clear();  // the set is whole: from here on nothing of it is removed
        m_oldSetBroken = false;
    }

    // Piece n's bytes: every piece but the last holds a full diskette's worth. The source is read
    // for exactly the length reported, so one that grows meanwhile (a log) is cut where it was.
    DWORD ReadExactly(unsigned char* buffer, int number)
    {
        const auto wanted = static_cast<DWORD>(SetLayout::PieceLength(m_length, number));
        if (m_source.ReadUpTo(buffer, wanted) != wanted)
            throw RunTimeError("ReadFile", m_source.Path(), "the file became shorter while it was split");
        return wanted;
    }

    void WritePiece(int number, const unsigned char* bytes, DWORD length, FlushBehind& flushes)
    {
        const std::string path = SetLayout(m_basePath).Piece(number);
        if (FileExists(path))
            Kill(path);
        OpenedFile piece(path, OpenFor::WritingNew, "", m_source.Handle());
        m_written.push_back(path);  // made by this split, perhaps to be left half-written
        m_folderChanged = true;
        piece.WriteAll(bytes, length);
        flushes.FlushAndClose(std::move(piece));
    }

    void RemoveWhatWasWritten() noexcept
    {
        for (const std::string& path : m_written) {
            try {
                Kill(path);
            } catch (...) {
                // Left without piece 1, it joins with nothing; the failure report follows.
            }
        }
    }

    std::string m_basePath;
    const OpenedFile& m_source;
    std::int64_t m_length;
    int m_pieceCount;
    int m_recoveryPieces;
    ProgressReporter m_progress;
    std::vector<std::string> m_written;
    bool m_oldSetBroken = false;  // the old piece 1 went: the rest of the old set goes on a stop
    bool m_folderChanged = false;
};

// The marker, held for the whole split. One that this split made goes again when the split
// fails or stops before it changed anything else in the folder (no room, a name too long, a
// source that cannot be read): an empty file alone looks like a set. A marker that was there
// before is the user's, and stays; so does one that someone wrote into meanwhile, or that
// another run holds by the time it would go, and one beside which the split wrote or removed
// anything (it then holds the folder's set, or stands for the set that went).
class HeldMarker {
public:
    explicit HeldMarker(const std::string& basePath) : m_wasThere(FileExists(basePath))
    {
        try {
            m_file.emplace(basePath, OpenFor::HoldingSplit);
        } catch (const RunTimeError& error) {
            // Nothing had the name, and it fits: the folder refused a new file (its rights, a
            // write-protected disk), and it is what the reason names.
            if (m_wasThere || error.ErrorCode() == ERROR_OPERATION_ABORTED || !NameFits(basePath)
                || WhatHasTheName(basePath).kind != NameHolds::Kind::Nothing)
                throw;
            throw RunTimeError(error.Operation(), SetLayout(basePath).Folder(), error.Reason(), error.ErrorCode());
        }
    }
    ~HeldMarker()
    {
        if (m_wasThere || m_kept)
            return;
        const std::string path = m_file->Path();
        m_file.reset();  // a file that is held cannot be deleted
        try {
            if (FileLen(path) == 0)
                Kill(path);
        } catch (const std::exception&) {
            // It stays: the failure report follows all the same.
        }
    }
    HeldMarker(const HeldMarker&) = delete;
    HeldMarker& operator=(const HeldMarker&) = delete;

    const OpenedFile& File() const { return *m_file; }
    // The marker belongs to a set from now on.
    void Keep() { m_kept = true; }

private:
    bool m_wasThere;
    std::optional<OpenedFile> m_file;
    bool m_kept = false;
};

// Why the split failed. The source is named whole, by the path the person chose it by
// ("/home/ann/report.doc"): its name alone is also the name of the marker and of every piece.
std::string ReasonFor(const std::exception& failure, const std::string& sourcePath)
{
    const auto* error = dynamic_cast<const RunTimeError*>(&failure);
    if (error == nullptr || sourcePath.empty() || error->Path() != sourcePath)
        return FailureReason(failure);
    std::string source;
    try {
        source = HostPathFromWindows(sourcePath);
    } catch (const RunTimeError&) {
        source = HostSpelling(sourcePath);
    }
    return source + ": " + HostSpelling(error->Reason());
}

}  // namespace

Outcome SplitIntoPieces(std::string sourcePath, StatusLabel& label, MessageBoxService& messageBoxes,
                        ProgressObserver* progress, int recoveryPieces)
{
    try {
        label.SetText("");
        ProgressReporter::StopIfInterrupted();  // asked for before the split began: nothing is made
        if (sourcePath.empty())
            throw RunTimeError("SplitIntoPieces", "", "no file was chosen");
        const std::int64_t length = FileLen(sourcePath);
        if (SetLayout::PieceCount(length) > MaxPieceNumber)
            throw RunTimeError("SplitIntoPieces", sourcePath, "too large for the piece numbering");
        if (const std::string why = WhyNotCovered(SetLayout::PieceCount(length), recoveryPieces); !why.empty())
            throw RunTimeError("SplitIntoPieces", sourcePath, why);
        label.SetSizeReport(SizeReport(length),
                            DisketteNotes(HostSpelling(FileNameFromPath(sourcePath)), length, recoveryPieces));

        const std::string basePath = OutputFolderPrefix + FileNameFromPath(sourcePath);
        MakeFolder(OutputFolder);
        // Before the marker is made: it may be a name of another set's.
        CheckNoOtherSetIsTouched(basePath, static_cast<int>(SetLayout::PieceCount(length)));
        // The empty file, which the user later picks for the join; an existing one keeps its content.
        HeldMarker marker(basePath);

        // A joined container split again in place is read through the handle that holds it.
        std::optional<OpenedFile> ownSource;
        if (!IsSameFile(marker.File().Handle(), sourcePath))
            ownSource.emplace(sourcePath, OpenFor::Reading);

        SetWriter writer(basePath, ownSource ? *ownSource : marker.File(), length, recoveryPieces, progress);
        try {
            writer.Write();
        } catch (...) {
            if (!writer.FolderAsItWas())
                marker.Keep();
            throw;
        }
        marker.Keep();
        return {true, false, ""};
    } catch (const Stopped& stop) {
        label.SetText(SplitCancelledStatus);
        return {false, true, stop.reason};
    } catch (const std::exception& failure) {
        if (ProgressReporter::BrokenOffByStop(failure)) {
            label.SetText(SplitCancelledStatus);
            return {false, true, "interrupted"};
        }
        const std::string reason = ReasonFor(failure, sourcePath);
        messageBoxes.FailureBox(SplitFailedPrompt, SplitFailedTitle, reason);
        label.SetText("");
        return {false, false, reason};
    }
}

}  // namespace ModKestrovane

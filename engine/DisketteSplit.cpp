// The split onto diskettes: one diskette after another, each asked for by the number it will
// bear on its label, looked at, checked for room, written and read back (DisketteFlows.h).
#include <algorithm>
#include <optional>
#include <vector>

#include "DisketteFiles.h"
#include "DisketteFlows.h"
#include "DisketteHoldings.h"
#include "DisketteInDrive.h"
#include "DisketteRoom.h"
#include "DisketteSplitPlan.h"
#include "FileLayer.h"
#include "Interruption.h"
#include "OpenedFile.h"
#include "RecoveryPieces.h"
#include "Sha256.h"

namespace ModKestrovane {

namespace {

using Answer = DisketteDrive::Answer;

Outcome Stopped(Answer answer, const std::string& which)
{
    const std::string at = " at " + which;
    switch (answer) {
    case Answer::EndOfInput:
        return {false, true, "no answer on standard input" + at
                                 + ": the diskette mode asks for every diskette, and needs someone to answer"};
    case Answer::Interrupted:
        return {false, true, "interrupted" + at};
    default:
        return {false, true, "stopped" + at};
    }
}

bool GoesOn(Answer answer)
{
    return answer == Answer::Ready && !FileLayer::InterruptionRequested();
}

// A diskette as the person knows it: as asked for ("diskette 2 of 4"), as refused ("Diskette
// 2"), as done ("Diskette 2 of 4") and as labelled ("report.doc 2 of 4").
struct Target {
    std::string which;
    std::string refusedAs;
    std::string doneAs;
    std::string label;
};

Target TargetOf(const DisketteSplitPlan& plan, int diskette)
{
    const std::string which = plan.Which(diskette);
    return {which, "Diskette " + std::to_string(diskette), "D" + which.substr(1), plan.Label(diskette)};
}

// How one diskette in the drive was taken.
enum class Taken { Done, Refused, LookAgain, Stopped };

// Removes what this attempt put on a diskette that then failed: it holds nothing new.
void RemovePlaced(const DiskettePlace& place, const std::vector<DisketteFile>& placed) noexcept
{
    for (const DisketteFile& file : placed) {
        try {
            FileLayer::Kill(place.PathOf(file.name));
        } catch (const std::exception&) {
        }
    }
}

class DisketteSplit {
public:
    DisketteSplit(const std::string& sourcePath, DisketteSplitPlan plan, const DiskettePlace& place,
                  DisketteDrive& drive)
        : m_plan(std::move(plan))
        , m_set(m_plan.name)
        , m_place(place)
        , m_drive(drive)
        , m_source(sourcePath, OpenFor::Reading)
    {
        if (m_plan.recoveryPieces > 0)
            m_recovery.emplace(m_plan.pieces, m_plan.recoveryPieces);
    }

    // Every diskette in turn; nothing when all are written, else the stop.
    std::optional<Outcome> Run()
    {
        for (int diskette = 1; diskette <= m_plan.diskettes; ++diskette) {
            std::vector<DisketteFile> files = FilesOf(diskette);
            if (std::optional<Outcome> stop = PutOnDiskette(TargetOf(m_plan, diskette), files))
                return stop;
        }
        if (!m_checksumOnOneMore)
            return std::nullopt;
        std::vector<DisketteFile> checksum{{m_set.Checksum(), m_checksum}};
        return PutOnDiskette({"one more diskette (for " + m_set.Checksum() + ")", "The diskette", "One more diskette",
                              m_plan.name + " checksum"},
                             checksum);
    }

    int Diskettes() const { return m_plan.diskettes + (m_checksumOnOneMore ? 1 : 0); }

private:
    // The diskette's files as planned; its piece read, hashed and added into the recovery
    // pieces, and with the last piece, when the recovery pieces are complete, the checksum
    // file's text made. A recovery diskette takes its recovery piece from where it was made.
    std::vector<DisketteFile> FilesOf(int diskette)
    {
        std::vector<DisketteFile> files;
        if (m_plan.TakesPiece(diskette)) {
            ReadPiece(diskette);
            files.push_back({m_set.Piece(diskette), m_piece});
        }
        if (m_plan.TakesLastPiece(diskette)) {
            const RecoveryDigests recovery = m_recovery ? m_recovery->Digests(m_plan.length) : RecoveryDigests{};
            const std::string text = ChecksumFileText(SetChecksumEntries(
                FileLayer::HostSpelling(m_plan.name), m_pieceDigests, m_wholeFile.Finish(), recovery));
            m_checksum.assign(text.begin(), text.end());
        }
        if (m_plan.TakesMarker(diskette))
            files.push_back({m_plan.name, m_empty});
        if (m_plan.TakesChecksum(diskette))
            files.push_back({m_set.Checksum(), m_checksum});
        if (const int j = m_plan.RecoveryOn(diskette); j > 0)
            files.push_back({m_set.Recovery(j, m_plan.Shape()), m_recovery->Bytes(j)});
        return files;
    }

    void ReadPiece(int number)
    {
        m_piece.resize(static_cast<std::size_t>(SetLayout::PieceLength(m_plan.length, number)));
        const auto length = static_cast<FileLayer::DWORD>(m_piece.size());
        if (m_source.ReadUpTo(m_piece.data(), length) != length)
            throw FileLayer::RunTimeError("ReadFile", m_source.KnownAs(), "the file became shorter while it was split");
        FileLayer::Sha256 pieceDigest;
        pieceDigest.Update(m_piece.data(), m_piece.size());
        m_pieceDigests.push_back(pieceDigest.Finish());
        m_wholeFile.Update(m_piece.data(), m_piece.size());
        if (m_recovery)
            m_recovery->Add(number, m_piece.data(), m_piece.size());
    }

    // Asks for the diskette until one holds its files, read back and checked.
    std::optional<Outcome> PutOnDiskette(const Target& target, std::vector<DisketteFile>& files)
    {
        for (;;) {
            const Answer answer = m_drive.Ask("Insert " + target.which + " into " + m_place.shown);
            if (!GoesOn(answer))
                return Stopped(FileLayer::InterruptionRequested() ? Answer::Interrupted : answer, target.which);
            Answer stop = Answer::Ready;
            Taken taken;
            do {
                taken = TakeDiskette(target, files, stop);
            } while (taken == Taken::LookAgain);
            if (taken == Taken::Stopped)
                return Stopped(stop, target.which);
            if (taken == Taken::Done)
                return std::nullopt;
        }
    }

    // The diskette in the drive: looked at, and given what it does not hold yet.
    Taken TakeDiskette(const Target& target, std::vector<DisketteFile>& files, Answer& stop)
    {
        if (const std::string why = WhyNoDiskette(m_place, target.which); !why.empty()) {
            m_drive.Tell(why);  // nothing is written beside an empty drive
            return Taken::Refused;
        }
        FileLayer::VolumeSpace space;
        try {
            space = FileLayer::FreeSpace(m_place.path);
        } catch (const FileLayer::RunTimeError& error) {
            m_drive.Tell("There is no diskette in " + m_place.shown + " (" + error.Reason() + "): insert " + target.which);
            return Taken::Refused;
        }
        std::vector<DisketteHolding> holdings;
        for (const DisketteFile& file : files)
            holdings.push_back(HoldingOf(m_place, file));
        if (const std::optional<Taken> refused = RefusedForWhatItHolds(files, holdings, stop))
            return *refused;
        const std::vector<DisketteFile> toWrite = Without(files, HeldAs(files, holdings, DisketteHolding::Kind::Same));
        const std::uint64_t cluster = std::max<std::uint64_t>(space.clusterBytes, 1);
        if (space.known) {
            if (const std::optional<Taken> refused = RefusedForRoom(target, files, toWrite, space, cluster))
                return *refused;
        }
        if (!toWrite.empty() && !Write(target, toWrite, space.known, cluster))
            return Taken::Refused;
        const std::vector<DisketteFile> there = HeldAs(files, holdings, DisketteHolding::Kind::Same);
        const std::string already = there.empty() ? ""
                                    : toWrite.empty() ? " (there already)"
                                                      : " (" + NamesOf(there) + " there already)";
        m_drive.Tell(target.doneAs + ": " + NamesOf(files) + ", read back and checked" + already + "; label it: "
                     + target.label);
        return Taken::Done;
    }

    // What is no file, what cannot be read, and another set's files, which go only when the
    // person says so.
    std::optional<Taken> RefusedForWhatItHolds(const std::vector<DisketteFile>& files,
                                               const std::vector<DisketteHolding>& holdings, Answer& stop)
    {
        for (std::size_t i = 0; i < files.size(); ++i) {
            if (holdings[i].kind == DisketteHolding::Kind::NoFile) {
                m_drive.Tell(m_place.shown + " holds " + files[i].name + ", which is no file: insert another diskette");
                return Taken::Refused;
            }
            if (holdings[i].kind == DisketteHolding::Kind::Unreadable) {
                m_drive.Tell(holdings[i].why + " on " + m_place.shown + ": clean the drive and insert it again, or another");
                return Taken::Refused;
            }
        }
        const std::vector<DisketteFile> others = HeldAs(files, holdings, DisketteHolding::Kind::Other);
        if (others.empty())
            return std::nullopt;
        const Answer answer = m_drive.Confirm(m_place.shown + " holds " + NamesOf(others) + " of another set: replace "
                                              + (others.size() == 1 ? "it?" : "them?"));
        if (answer == Answer::No)
            return Taken::Refused;
        if (!GoesOn(answer)) {
            stop = FileLayer::InterruptionRequested() ? Answer::Interrupted : answer;
            return Taken::Stopped;
        }
        return std::nullopt;
    }

    // Room for what is to be written, another set's copies counted as free since they go. A
    // diskette smaller than a 1.44 MB one sends the checksum file on to one more diskette, where
    // that is all it lacks room for; one that is merely full is refused.
    std::optional<Taken> RefusedForRoom(const Target& target, std::vector<DisketteFile>& files,
                                        const std::vector<DisketteFile>& toWrite, const FileLayer::VolumeSpace& space,
                                        std::uint64_t cluster)
    {
        const RoomNeeded room = RoomFor(m_place, toWrite, cluster);
        const std::uint64_t free = space.freeBytes + room.earlierCopies;
        if (room.files <= free)
            return std::nullopt;
        const std::uint64_t whole = RoomFor(m_place, files, cluster).files;
        if (space.totalBytes == 0 || whole <= space.totalBytes) {
            m_drive.Tell("The diskette in " + m_place.shown + " has " + GroupedBytes(free) + " bytes free, and "
                         + target.which + " needs " + GroupedBytes(room.files) + ": insert an empty one");
            return Taken::Refused;
        }
        if (SendsChecksumOn(files, space, cluster))
            return Taken::LookAgain;
        m_drive.Tell("The diskette in " + m_place.shown + " holds only " + GroupedBytes(space.totalBytes) + " bytes, and "
                     + target.which + " needs " + GroupedBytes(whole) + ": insert a 1.44 MB one");
        return Taken::Refused;
    }

    // The last piece's diskette, too small for the checksum file beside it: the checksum file
    // goes on one more diskette, asked for and labelled as such.
    bool SendsChecksumOn(std::vector<DisketteFile>& files, const FileLayer::VolumeSpace& space, std::uint64_t cluster)
    {
        if (files.size() < 2 || files.back().name != m_set.Checksum() || files.front().name == m_set.Checksum())
            return false;
        const std::vector<DisketteFile> without(files.begin(), files.end() - 1);
        if (RoomFor(m_place, without, cluster).files > space.totalBytes)
            return false;
        m_drive.Tell("The diskette in " + m_place.shown + " is smaller than a 1.44 MB one: " + m_set.Checksum()
                     + " does not fit beside " + files.front().name + " on it, and goes on one more diskette");
        files = without;
        m_checksumOnOneMore = true;
        return true;
    }

    // Each file written and checked; false, told why, when the diskette refused one, which
    // then holds nothing this attempt put on it.
    bool Write(const Target& target, const std::vector<DisketteFile>& files, bool spaceKnown, std::uint64_t cluster)
    {
        m_drive.Working("Writing " + target.which + " and reading it back ...");
        std::vector<DisketteFile> placed;
        for (const DisketteFile& file : files) {
            try {
                if (spaceKnown)
                    MakeRoomBesideEarlierCopy(m_place, file, cluster);
                WriteCheckedFile(m_place.PathOf(file.name), file.bytes.data(),
                                 static_cast<std::uint32_t>(file.bytes.size()));
                placed.push_back(file);
                continue;
            } catch (const NotAsWritten&) {
                m_drive.Tell(target.refusedAs + " did not read back as written: try another");
            } catch (const FileLayer::RunTimeError& failure) {
                if (FileLayer::MeansVolumeFull(failure.ErrorCode(), spaceKnown))
                    m_drive.Tell(target.refusedAs + " is full (" + file.name + " did not fit): insert an empty one");
                else
                    m_drive.Tell(target.refusedAs + " was not written (" + FileLayer::FailureReason(failure)
                                 + "): try another");
            } catch (const std::exception& failure) {
                m_drive.Tell(target.refusedAs + " was not written (" + FileLayer::FailureReason(failure) + "): try another");
            }
            RemovePlaced(m_place, placed);
            return false;
        }
        return true;
    }

    static std::vector<DisketteFile> Without(const std::vector<DisketteFile>& files, const std::vector<DisketteFile>& left)
    {
        std::vector<DisketteFile> kept;
        for (const DisketteFile& file : files)
            if (std::none_of(left.begin(), left.end(), [&](const DisketteFile& l) { return l.name == file.name; }))
                kept.push_back(file);
        return kept;
    }

    DisketteSplitPlan m_plan;
    SetLayout m_set;  // the set by its name alone, as the diskettes hold it
    const DiskettePlace& m_place;
    DisketteDrive& m_drive;
    OpenedFile m_source;  // held, and only read, piece after piece
    const std::vector<unsigned char> m_empty;
    std::vector<unsigned char> m_piece;  // the one piece held at a time
    std::optional<RecoveryPieces> m_recovery;  // each piece added as it is read
    std::vector<unsigned char> m_checksum;
    std::vector<FileLayer::Sha256Digest> m_pieceDigests;
    FileLayer::Sha256 m_wholeFile;
    bool m_checksumOnOneMore = false;  // the last piece's diskette was too small for it
};

}  // namespace

Outcome SplitOntoDiskettes(const std::string& sourcePath, const DiskettePlace& place, StatusLabel& label,
                           DisketteDrive& drive, int recoveryPieces)
{
    try {
        if (sourcePath.empty())
            throw FileLayer::RunTimeError("SplitIntoPieces", "", "no file was chosen");
        const std::int64_t length = FileLayer::FileLen(sourcePath);
        DisketteSplitPlan plan = PlanDiskettes(sourcePath, length, recoveryPieces);
        const int recovery = plan.recoveryPieces;
        const std::string report = SizeReport(length);
        // The diskettes hold the names as the host spells them, the checksum file's among them.
        label.SetSizeReport(report, DisketteNotes(FileLayer::HostSpelling(plan.name), length, recovery));
        DisketteSplit split(sourcePath, std::move(plan), place, drive);
        if (std::optional<Outcome> stop = split.Run())
            return *stop;
        const int diskettes = split.Diskettes();
        const std::string ofThem = recovery == 0 ? ""
                                   : recovery == 1 ? ", 1 of them a recovery diskette"
                                                   : ", " + std::to_string(recovery) + " of them recovery diskettes";
        label.SetText(report + "\r\nThe set of " + FileNameFromPath(sourcePath) + " is on " + std::to_string(diskettes)
                      + (diskettes == 1 ? " diskette" : " diskettes") + ofThem + ", each read back and checked");
        return {true, false, ""};
    } catch (const std::exception& failure) {
        return {false, false, FileLayer::FailureReason(failure)};
    }
}

}  // namespace ModKestrovane

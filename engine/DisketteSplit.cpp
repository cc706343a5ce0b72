// The split onto diskettes: one diskette after another, each asked for, checked for room,
// written and read back (DisketteFlows.h).
#include <algorithm>
#include <optional>
#include <vector>

#include "DisketteFiles.h"
#include "DisketteFlows.h"
#include "DisketteInDrive.h"
#include "DisketteRoom.h"
#include "DisketteSplitPlan.h"
#include "FileLayer.h"
#include "Interruption.h"
#include "OpenedFile.h"
#include "Sha256.h"

namespace ModKestrovane {

namespace {

Outcome Stopped(DisketteDrive::Answer answer, int diskette, int diskettes)
{
    const std::string at = " at diskette " + std::to_string(diskette) + " of " + std::to_string(diskettes);
    switch (answer) {
    case DisketteDrive::Answer::EndOfInput:
        return {false, true, "no answer on standard input" + at
                                 + ": the diskette mode asks for every diskette, and needs someone to answer"};
    case DisketteDrive::Answer::Interrupted:
        return {false, true, "interrupted" + at};
    default:
        return {false, true, "stopped" + at};
    }
}

// The files a diskette in the drive takes, and whether they fit there.
struct Fitting {
    std::vector<DisketteFile> files;
    std::uint64_t needed = 0;
    std::uint64_t room = 0;
    bool checksumBeside = false;
};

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
    }

    // Every diskette in turn; nothing when all are written, else the stop.
    std::optional<Outcome> Run()
    {
        for (int diskette = 1; diskette <= m_plan.diskettes; ++diskette) {
            std::vector<DisketteFile> files = FilesOf(diskette);
            bool checksumBeside = false;
            if (std::optional<Outcome> stop = PutOnDiskette(diskette, files, checksumBeside))
                return stop;
            m_drive.Tell("Diskette " + std::to_string(diskette) + " of " + std::to_string(m_plan.diskettes) + ": "
                         + NamesOf(files) + ", read back and checked");
            if (m_plan.TakesLastPiece(diskette))
                TellWhereTheChecksumWent(diskette, checksumBeside);
        }
        return std::nullopt;
    }

    int Diskettes() const { return m_plan.diskettes; }

private:
    // The diskette's files as planned; its piece read and hashed, and with the last piece the
    // checksum file's text made.
    std::vector<DisketteFile> FilesOf(int diskette)
    {
        std::vector<DisketteFile> files;
        if (m_plan.TakesPiece(diskette)) {
            ReadPiece(diskette);
            files.push_back({m_set.Piece(diskette), &m_piece});
        }
        if (m_plan.TakesLastPiece(diskette)) {
            const std::string text = ChecksumFileText(SetChecksumEntries(FileLayer::HostSpelling(m_plan.name),
                                                                         m_pieceDigests, m_wholeFile.Finish()));
            m_checksum.assign(text.begin(), text.end());
        }
        if (m_plan.TakesMarker(diskette))
            files.push_back({m_plan.name, &m_empty});
        if (m_plan.TakesChecksumAlone(diskette))
            files.push_back({m_set.Checksum(), &m_checksum});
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
    }

    // Asks for the diskette until one takes its files; files then are those it took.
    std::optional<Outcome> PutOnDiskette(int diskette, std::vector<DisketteFile>& files, bool& checksumBeside)
    {
        const std::string which = Which(diskette);
        for (;;) {
            const DisketteDrive::Answer answer = m_drive.Ask("Insert " + which + " into " + m_place.shown);
            if (answer != DisketteDrive::Answer::Ready || FileLayer::InterruptionRequested())
                return Stopped(FileLayer::InterruptionRequested() ? DisketteDrive::Answer::Interrupted : answer,
                               diskette, m_plan.diskettes);
            if (const std::string why = WhyNoDiskette(m_place, which); !why.empty()) {
                m_drive.Tell(why);  // nothing is written beside an empty drive
                continue;
            }
            FileLayer::VolumeSpace space;
            try {
                space = FileLayer::FreeSpace(m_place.path);
            } catch (const FileLayer::RunTimeError& error) {
                m_drive.Tell("There is no diskette in " + m_place.shown + " (" + error.Reason() + "): insert " + which);
                continue;
            }
            const std::uint64_t cluster = std::max<std::uint64_t>(space.clusterBytes, 1);
            const Fitting fitting = Fit(diskette, files, space, cluster);
            if (fitting.needed > fitting.room) {
                m_drive.Tell("The diskette in " + m_place.shown + " has " + GroupedBytes(fitting.room)
                             + " bytes free, and " + which + " needs " + GroupedBytes(fitting.needed)
                             + ": insert an empty one");
                continue;
            }
            m_drive.Working("Writing " + which + " and reading it back ...");
            if (Write(diskette, fitting.files, space.known, cluster)) {
                files = fitting.files;
                checksumBeside = fitting.checksumBeside;
                return std::nullopt;
            }
        }
    }

    // The room the files take on the diskette in the drive, and the room it has for them. The
    // checksum file goes beside the last piece when the diskette has room for it too. Where the
    // drive does not tell its free space, the writes find out.
    Fitting Fit(int diskette, const std::vector<DisketteFile>& files, const FileLayer::VolumeSpace& space,
                std::uint64_t cluster) const
    {
        Fitting fitting;
        fitting.files = files;
        if (m_plan.TakesLastPiece(diskette)) {
            std::vector<DisketteFile> withChecksum = files;
            withChecksum.push_back({m_set.Checksum(), &m_checksum});
            const RoomNeeded with = RoomFor(m_place, withChecksum, cluster);
            fitting.checksumBeside = space.known ? with.files <= space.freeBytes + with.earlierCopies
                                                 : !m_plan.checksumAlonePlanned;
            if (fitting.checksumBeside) {
                fitting.files = withChecksum;
                fitting.needed = with.files;
                fitting.room = space.known ? space.freeBytes + with.earlierCopies : with.files;
                return fitting;
            }
        }
        const RoomNeeded without = RoomFor(m_place, files, cluster);
        fitting.needed = without.files;
        fitting.room = space.known ? space.freeBytes + without.earlierCopies : without.files;
        return fitting;
    }

    // Each file written and checked; false, told why, when the diskette refused one.
    bool Write(int diskette, const std::vector<DisketteFile>& files, bool spaceKnown, std::uint64_t cluster)
    {
        const std::string refused = "Diskette " + std::to_string(diskette);
        for (const DisketteFile& file : files) {
            try {
                if (spaceKnown)
                    MakeRoomBesideEarlierCopy(m_place, file, cluster);
                WriteCheckedFile(m_place.PathOf(file.name), file.bytes->data(),
                                 static_cast<std::uint32_t>(file.bytes->size()));
            } catch (const NotAsWritten&) {
                m_drive.Tell(refused + " did not read back as written: try another");
                return false;
            } catch (const std::exception& failure) {
                m_drive.Tell(refused + " was not written (" + FileLayer::FailureReason(failure) + "): try another");
                return false;
            }
        }
        return true;
    }

    // Where the diskette of the last piece put the checksum file, when not where the count had it.
    void TellWhereTheChecksumWent(int diskette, bool checksumBeside)
    {
        if (checksumBeside && m_plan.checksumAlonePlanned) {
            m_plan.diskettes = m_plan.pieces;
            m_drive.Tell(m_set.Checksum() + " fitted beside " + m_set.Piece(diskette) + ": no diskette more is needed");
        } else if (!checksumBeside && !m_plan.checksumAlonePlanned) {
            m_plan.diskettes = m_plan.pieces + 1;
            m_drive.Tell(m_set.Checksum() + " does not fit beside " + m_set.Piece(diskette) + " on " + m_place.shown
                         + ": it goes on one more diskette");
        }
    }

    std::string Which(int diskette) const
    {
        return "diskette " + std::to_string(diskette) + " of " + std::to_string(m_plan.diskettes);
    }

    DisketteSplitPlan m_plan;
    SetLayout m_set;  // the set by its name alone, as the diskettes hold it
    const DiskettePlace& m_place;
    DisketteDrive& m_drive;
    OpenedFile m_source;  // held, and only read, piece after piece
    const std::vector<unsigned char> m_empty;
    std::vector<unsigned char> m_piece;
    std::vector<unsigned char> m_checksum;
    std::vector<FileLayer::Sha256Digest> m_pieceDigests;
    FileLayer::Sha256 m_wholeFile;
};

}  // namespace

Outcome SplitOntoDiskettes(const std::string& sourcePath, const DiskettePlace& place, StatusLabel& label,
                           DisketteDrive& drive)
{
    try {
        if (sourcePath.empty())
            throw FileLayer::RunTimeError("SplitIntoPieces", "", "no file was chosen");
        const std::int64_t length = FileLayer::FileLen(sourcePath);
        DisketteSplitPlan plan = PlanDiskettes(sourcePath, length);
        const std::string report = SizeReport(length);
        // The diskettes hold the names as the host spells them, the checksum file's among them.
        label.SetSizeReport(report, DisketteNotes(FileLayer::HostSpelling(plan.name), length));
        DisketteSplit split(sourcePath, std::move(plan), place, drive);
        if (std::optional<Outcome> stop = split.Run())
            return *stop;
        const int diskettes = split.Diskettes();
        label.SetText(report + "\r\nThe set of " + FileNameFromPath(sourcePath) + " is on " + std::to_string(diskettes)
                      + (diskettes == 1 ? " diskette" : " diskettes") + ", each read back and checked");
        return {true, false, ""};
    } catch (const std::exception& failure) {
        return {false, false, FileLayer::FailureReason(failure)};
    }
}

}  // namespace ModKestrovane

/*
 * Writes a file as a numbered set straight onto diskettes, one round of the outer loop for each. A
 * round reads one piece, adds it to the digests, lists the files for this diskette and then asks
 * until a diskette takes them all. Reading and hashing come before the asking, so a refused
 * diskette is retried from the same bytes and each piece is hashed once. The checksum text can be
 * made only after the last piece, and whether it fits beside that piece can raise or lower the
 * number of diskettes while the loop runs.
 */
#include "DisketteSplit.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "DisketteFiles.h"
#include "FileLayer.h"
#include "Interruption.h"
#include "Sha256.h"

using namespace ModKestrovane;

namespace {

// The source, held (share mode 0) and only read, piece after piece.
class Source {
public:
    explicit Source(const std::string& path)
        : m_path(path)
        , m_handle(FileLayer::CreateFileA(path.c_str(), FileLayer::GENERIC_READ, 0, nullptr, FileLayer::OPEN_EXISTING,
                                          FileLayer::FILE_ATTRIBUTE_NORMAL, nullptr))
    {
        // When Fail throws here the object was not fully built, so the destructor does not run and
        // CloseHandle is not given the invalid handle.
        if (m_handle == FileLayer::INVALID_HANDLE_VALUE)
            Fail("CreateFileA");
    }
    ~Source() { FileLayer::CloseHandle(m_handle); }
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;

    // Exactly length bytes at the current place.
    void Read(std::vector<unsigned char>& bytes, std::size_t length)
    {
        // There is no seeking: each call goes on where the one before ended, so the pieces have to
        // be read in number order and once each.
        bytes.resize(length);
        FileLayer::DWORD got = 0;
        if (FileLayer::ReadFile(m_handle, bytes.data(), static_cast<FileLayer::DWORD>(length), &got, nullptr) == 0)
            Fail("ReadFile");
        // ReadFile also succeeds at the end of the file, with fewer bytes than asked for, so the
        // count needs a test of its own.
        if (got != length)
            throw FileLayer::RunTimeError("ReadFile", m_path, "the file became shorter while it was split");
    }

private:
    [[noreturn]] void Fail(const char* operation) const
    {
        // Fetched before anything else is called, since another call could replace the last error.
        const FileLayer::DWORD error = FileLayer::GetLastError();
        throw FileLayer::RunTimeError(operation, m_path, FileLayer::ErrorText(error), error);
    }

    std::string m_path;
    FileLayer::HANDLE m_handle;
};

// A name on the diskette and the bytes that go there. The bytes are not owned: they point into
// vectors of SplitOntoDiskettes, and the one for the piece is refilled in later rounds, so a list
// of these serves its own round only.
struct DisketteFile {
    std::string name;
    const std::vector<unsigned char>* bytes;
};

// Rounds up to whole clusters: 1,457,644 bytes at 512 a cluster become 2,847 clusters, or
// 1,457,664 bytes. A length of 0 stays 0, so the marker file counts as taking no room. The cluster
// size must not be 0.
std::uint64_t Rounded(std::uint64_t length, std::uint64_t cluster)
{
    return (length + cluster - 1) / cluster * cluster;
}

// The room the files take on a volume of that cluster size, less what earlier copies of them
// on the diskette take already.
std::uint64_t RoomNeeded(const DiskettePlace& place, const std::vector<DisketteFile>& files, std::uint64_t cluster,
                         std::uint64_t& takenByEarlierCopies)
{
    std::uint64_t needed = 0;
    takenByEarlierCopies = 0;
    for (const DisketteFile& file : files) {
        needed += Rounded(file.bytes->size(), cluster);
        // An earlier copy that cannot be looked up or measured counts for nothing, which makes the
        // room seem smaller, not larger.
        try {
            if (FileLayer::FileExists(place.PathOf(file.name)))
                takenByEarlierCopies += Rounded(static_cast<std::uint64_t>(FileLayer::FileLen(place.PathOf(file.name))), cluster);
        } catch (const FileLayer::RunTimeError&) {
        }
    }
    return needed;
}

// A file is written beside its earlier copy and replaces it only once checked, so both take
// room for a moment. Where the diskette cannot hold both (a full piece of an earlier split of
// the same file, the room check above counted on what it gives back), the earlier copy, which
// the new file replaces in any case, goes first.
void MakeRoomBesideEarlierCopy(const DiskettePlace& place, const DisketteFile& file, std::uint64_t cluster)
{
    const std::string path = place.PathOf(file.name);
    if (!FileLayer::FileExists(path))
        return;
    // Asked anew for each file, because the files written just before it have changed the free
    // space.
    const FileLayer::VolumeSpace space = FileLayer::FreeSpace(place.path);
    if (space.known && space.freeBytes < Rounded(file.bytes->size(), cluster))
        FileLayer::Kill(path);
}

std::string NamesOf(const std::vector<DisketteFile>& files)
{
    std::string names;
    // One name stands alone, two give "a and b", three give "a, b and c".
    for (std::size_t i = 0; i < files.size(); ++i)
        names += (i == 0 ? "" : i + 1 == files.size() ? " and " : ", ") + files[i].name;
    return names;
}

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

}  // namespace

Outcome SplitOntoDiskettes(const std::string& sourcePath, const DiskettePlace& place, StatusLabel& label,
                           DisketteDrive& drive)
{
    try {
        if (sourcePath.empty())
            throw FileLayer::RunTimeError("SplitIntoPieces", "", "no file was chosen");
        const std::int64_t length = FileLayer::FileLen(sourcePath);
        const std::string name = FileNameFromPath(sourcePath);
        // The count is cut to one past the highest piece number while it is still 64 bits wide, so
        // the cast to int cannot overflow and a far too large file still fails the test below.
        const int pieces = static_cast<int>(std::min<std::int64_t>(PiecesNeeded(length), MaxPieceNumber + 1));
        if (pieces > MaxPieceNumber)
            throw FileLayer::RunTimeError("SplitIntoPieces", sourcePath, "too large for the piece numbering");
        const std::string report = SizeReport(length);
        // The diskettes hold the names as the host spells them, the checksum file's among them.
        label.SetSizeReport(report, DisketteNotes(FileLayer::HostSpelling(name), length));

        Source source(sourcePath);
        // An empty file is its marker alone, on one diskette. The count is that of 1.44 MB
        // diskettes; the diskette that takes the last piece decides where the checksum file goes.
        int diskettes = static_cast<int>(std::max<std::int64_t>(1, DiskettesNeeded(FileLayer::HostSpelling(name), length)));
        // True when the estimate already has a diskette for the checksum file alone. An empty file
        // has no pieces but one diskette, hence the test for pieces above 0.
        const bool checksumAlonePlanned = diskettes > pieces && pieces > 0;
        const std::vector<unsigned char> empty;
        std::vector<unsigned char> piece;
        std::vector<unsigned char> checksum;
        SetDigestList digests;
        FileLayer::Sha256 wholeFile;

        for (int diskette = 1; diskette <= diskettes; ++diskette) {
            std::vector<DisketteFile> files;
            if (diskette <= pieces) {
                // A file of 3,000,000 bytes has three pieces: the third starts at 2 * 1,457,644 =
                // 2,915,288 and takes the remaining 84,712 bytes.
                const std::int64_t offset = (diskette - 1) * PieceCapacity;
                source.Read(piece, static_cast<std::size_t>(std::min(PieceCapacity, length - offset)));
                FileLayer::Sha256 pieceDigest;
                pieceDigest.Update(piece.data(), piece.size());
                digests.pieces.push_back(pieceDigest.Finish());
                wholeFile.Update(piece.data(), piece.size());
                files.push_back({PieceName(name, diskette), &piece});
            }
            const bool lastPiece = pieces > 0 && diskette == pieces;
            // The digest of the whole file is complete only now. The text is kept in a vector
            // outside the loop because one more diskette may need it in the next round.
            if (lastPiece) {
                digests.wholeFile = wholeFile.Finish();
                const std::string text = SetChecksumText(name, digests);
                checksum.assign(text.begin(), text.end());
            }
            // The marker goes with the last piece, or alone onto diskette 1 when the file is empty
            // and has no pieces.
            if (diskette == std::max(pieces, 1))
                files.push_back({name, &empty});
            if (pieces > 0 && diskette == pieces + 1)
                files.push_back({ChecksumFileName(name), &checksum});
            const DisketteFile checksumFile{ChecksumFileName(name), &checksum};

            const std::string which = "diskette " + std::to_string(diskette) + " of " + std::to_string(diskettes);
            bool checksumBeside = false;
            for (;;) {
                const DisketteDrive::Answer answer = drive.Ask("Insert " + which + " into " + place.shown);
                // An interruption counts even if Enter was pressed, and it is passed on as one so
                // that the reason says "interrupted".
                if (answer != DisketteDrive::Answer::Ready || FileLayer::InterruptionRequested())
                    return Stopped(FileLayer::InterruptionRequested() ? DisketteDrive::Answer::Interrupted : answer,
                                   diskette, diskettes);
                FileLayer::VolumeSpace space;
                try {
                    space = FileLayer::FreeSpace(place.path);
                } catch (const FileLayer::RunTimeError& error) {
                    drive.Tell("There is no diskette in " + place.shown + " (" + error.Reason() + "): insert " + which);
                    continue;
                }
                // Rounded divides by this, so a cluster size of 0 is raised to 1 and lengths are
                // then counted to the byte.
                const std::uint64_t cluster = std::max<std::uint64_t>(space.clusterBytes, 1);
                // A fresh copy for each try: one diskette may have room for the checksum file and
                // the next one not, so the choice must not carry over.
                std::vector<DisketteFile> toWrite = files;
                std::uint64_t earlier = 0;
                std::uint64_t needed = RoomNeeded(place, toWrite, cluster, earlier);
                // Where the drive does not tell its free space, the writes below find out.
                std::uint64_t room = space.known ? space.freeBytes + earlier : needed;
                // The checksum file goes beside the last piece when this diskette has room for
                // it too, else on one more, alone.
                if (lastPiece) {
                    std::vector<DisketteFile> withChecksum = files;
                    withChecksum.push_back(checksumFile);
                    std::uint64_t earlierWith = 0;
                    const std::uint64_t neededWith = RoomNeeded(place, withChecksum, cluster, earlierWith);
                    // With the free space unknown the estimate decides: the checksum file goes
                    // beside the last piece unless a diskette of its own was planned.
                    checksumBeside = space.known ? neededWith <= space.freeBytes + earlierWith : !checksumAlonePlanned;
                    if (checksumBeside) {
                        toWrite = withChecksum;
                        needed = neededWith;
                        room = space.known ? space.freeBytes + earlierWith : needed;
                    }
                }
                // Earlier copies count as room: with 0 bytes free and 512-byte clusters, an old
                // copy of the same full piece gives 1,457,664 bytes, just what the new one needs,
                // and the test passes.
                if (needed > room) {
                    drive.Tell("The diskette in " + place.shown + " has " + GroupedBytes(room) + " bytes free, and "
                               + which + " needs " + GroupedBytes(needed) + ": insert an empty one");
                    continue;
                }
                drive.Working("Writing " + which + " and reading it back ...");
                bool written = true;
                for (const DisketteFile& file : toWrite) {
                    try {
                        if (space.known)
                            MakeRoomBesideEarlierCopy(place, file, cluster);
                        WriteCheckedFile(place.PathOf(file.name), file.bytes->data(),
                                         static_cast<std::uint32_t>(file.bytes->size()));
                    } catch (const NotAsWritten&) {
                        drive.Tell("Diskette " + std::to_string(diskette) + " did not read back as written: try another");
                        written = false;
                    } catch (const std::exception& failure) {
                        drive.Tell("Diskette " + std::to_string(diskette) + " was not written (" + FileLayer::FailureReason(failure)
                                   + "): try another");
                        written = false;
                    }
                    // The first failure ends this try. The same diskette number is then asked for
                    // again, with all of its files to be written anew.
                    if (!written)
                        break;
                }
                if (written) {
                    // Keeps what was really written, so that the message below names the checksum
                    // file when it went along.
                    files = toWrite;
                    break;
                }
            }
            drive.Tell("Diskette " + std::to_string(diskette) + " of " + std::to_string(diskettes) + ": " + NamesOf(files)
                       + ", read back and checked");
            // With three pieces and four diskettes planned, a checksum file that fitted on the
            // third lowers the count to 3 and the loop ends. The other branch raises 3 to 4, and
            // the extra round then finds diskette == pieces + 1 and writes the checksum file
            // alone.
            if (lastPiece && checksumBeside && checksumAlonePlanned) {
                diskettes = pieces;
                drive.Tell(ChecksumFileName(name) + " fitted beside " + PieceName(name, diskette) + ": no diskette more is needed");
            } else if (lastPiece && !checksumBeside && !checksumAlonePlanned) {
                diskettes = pieces + 1;
                drive.Tell(ChecksumFileName(name) + " does not fit beside " + PieceName(name, diskette) + " on "
                           + place.shown + ": it goes on one more diskette");
            }
        }
        label.SetText(report + "\r\nThe set of " + name + " is on " + std::to_string(diskettes)
                      + (diskettes == 1 ? " diskette" : " diskettes") + ", each read back and checked");
        return {true, false, ""};
    } catch (const std::exception& failure) {
        return {false, false, FileLayer::FailureReason(failure)};
    }
}

/*
 * Rebuilds a file from the diskettes of its set, asking for one diskette after another and joining
 * once the pieces are there. JoinFromDiskettes builds a Gathering, which holds what was read so
 * far, and GatherAndJoin runs the questions around it: first for the diskette with the checksum
 * file, then for whatever StillNeeded returns. The checksum list has to be settled before the
 * first TakePieces, since it decides which numbers are taken, whether they are checked and when
 * the set counts as complete. A diskette that is absent or cannot be read leads to another
 * question.
 */
#include "DisketteJoin.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "DisketteFiles.h"
#include "FileLayer.h"
#include "Interruption.h"
#include "Sha256.h"

using namespace ModKestrovane;

namespace {

// No checksum file of a full set is longer: a line for each of 32,767 pieces and the whole file.
constexpr std::int64_t LongestChecksumFile = (std::int64_t{MaxPieceNumber} + 1) * 1000;

// The piece numbers of the set on the diskette, in ascending order; "Disk 07" is no piece name.
std::vector<int> PiecesOnDiskette(const DiskettePlace& place, const std::string& name)
{
    std::vector<int> numbers;
    const std::string prefix = name + " Disk ";
    FileLayer::WIN32_FIND_DATAA found;
    const FileLayer::HANDLE listing = FileLayer::FindFirstFileA(place.PathOf(prefix + "*").c_str(), &found);
    // A listing that cannot begin gives an empty result, so the callers treat the diskette like
    // one with no piece of this set.
    if (listing == FileLayer::INVALID_HANDLE_VALUE)
        return numbers;
    do {
        const std::string entry = found.cFileName;
        // The pattern only narrows the listing: the prefix is compared again exactly, case
        // included, and an entry with nothing after it is dropped so that digits[0] below exists.
        // The continue of a do-while goes to its condition, so a skipped entry still moves the
        // listing on.
        if ((found.dwFileAttributes & (FileLayer::FILE_ATTRIBUTE_DIRECTORY | FileLayer::FILE_ATTRIBUTE_DEVICE)) != 0
            || entry.size() <= prefix.size() || entry.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string digits = entry.substr(prefix.size());
        // Five digits are enough for the highest piece number and keep std::stoi far from overflow
        // (99999 at most). Refusing a leading zero leaves each number one spelling, so a piece
        // cannot be listed twice as "7" and "07".
        if (digits.size() > 5 || digits[0] == '0'
            || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        const int number = std::stoi(digits);
        if (number >= 1 && number <= MaxPieceNumber)
            numbers.push_back(number);
    } while (FileLayer::FindNextFileA(listing, &found) != 0);
    FileLayer::FindClose(listing);
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// "report.doc Disk 2, 4 and 5"
std::string Missing(const std::string& name, const std::vector<int>& numbers)
{
    std::string text = name + " Disk ";
    // At most eight numbers are spelled out. With pieces 1 to 10 missing the text ends in "7, 8
    // and 2 more"; " and " stands before a number only when that number is the last of the whole
    // list.
    const std::size_t shown = std::min<std::size_t>(numbers.size(), 8);
    for (std::size_t i = 0; i < shown; ++i)
        text += (i == 0 ? "" : i + 1 == numbers.size() ? " and " : ", ") + std::to_string(numbers[i]);
    if (shown < numbers.size())
        text += " and " + std::to_string(numbers.size() - shown) + " more";
    return text;
}

Outcome Stopped(DisketteDrive::Answer answer)
{
    // The interruption is looked at first because the callers also stop when one came together
    // with a Ready answer, and that stop must read "interrupted" too.
    if (FileLayer::InterruptionRequested() || answer == DisketteDrive::Answer::Interrupted)
        return {false, true, "interrupted"};
    if (answer == DisketteDrive::Answer::EndOfInput)
        return {false, true, "no answer on standard input: the diskette mode asks for every diskette, and needs someone to answer"};
    return {false, true, "stopped"};
}

// What has been read so far and what it means for the set. m_listed is the switch: once filled,
// its length is the piece count; while it is empty, m_highest stands in for the count. The place
// and the drive are held by reference and must outlive the object.
class Gathering {
public:
    Gathering(const std::string& containerPath, const DiskettePlace& place, DisketteDrive& drive)
        : m_name(FileNameFromPath(containerPath))
        , m_place(place)
        , m_drive(drive)
        , m_pieces(containerPath)
    {
    }

    GatheredPieces& Pieces() { return m_pieces; }
    const std::optional<SetDigestList>& Listed() const { return m_listed; }

    // The pieces still needed: with a checksum file, those it lists; without, 1 to the highest seen.
    std::vector<int> StillNeeded() const
    {
        // With pieces 2 and 4 held and no checksum file, m_highest is 4 and the result is 1 and 3;
        // with a checksum file listing five pieces it is 1, 3 and 5.
        std::vector<int> needed;
        const int count = m_listed ? static_cast<int>(m_listed->pieces.size()) : m_highest;
        for (int n = 1; n <= count; ++n)
            if (!m_pieces.Has(n))
                needed.push_back(n);
        return needed;
    }

    // The checksum file on the diskette, if there is one. False when it is there but cannot be used.
    bool ReadChecksumFile(bool& found)
    {
        const std::string path = m_place.PathOf(ChecksumFileName(m_name));
        found = false;
        try {
            if (!FileLayer::FileExists(path))
                return true;
            // Set before the read, so that true with found false means no checksum file and true
            // with found true means a usable one. On false the caller asks again without looking
            // at found.
            found = true;
            const std::vector<unsigned char> bytes = ReadFromMedium(path, LongestChecksumFile);
            // When ListedDigests throws, the assignment does not happen and m_listed stays as it
            // was.
            m_listed = ListedDigests(std::string(bytes.begin(), bytes.end()), m_name, path);
            return true;
        } catch (const std::exception& failure) {
            m_drive.Tell(FileLayer::FailureReason(failure) + " on " + m_place.shown + ": clean the drive and insert it again, or q");
            return false;
        }
    }

    bool HasMarker() const
    {
        try {
            return FileLayer::FileExists(m_place.PathOf(m_name));
        } catch (const FileLayer::RunTimeError&) {
            // A place that cannot be looked at counts as having no marker, so the caller goes on
            // asking for the last diskette.
            return false;
        }
    }

    // Takes every needed piece on the diskette, each checked against the checksum file when
    // there is one; how many were taken. takesHighest: without a checksum file, the diskette with
    // the marker file tells by its highest piece how many the set has.
    int TakePieces(bool takesHighest)
    {
        int taken = 0;
        for (const int number : PiecesOnDiskette(m_place, m_name)) {
            // A piece already held is skipped, so inserting a diskette twice adds nothing. A
            // number past the end of the list is no piece of this set, and skipping it also keeps
            // the index into the listed digests below in range.
            if (m_pieces.Has(number) || (m_listed && number > static_cast<int>(m_listed->pieces.size())))
                continue;
            const std::string pieceName = PieceName(m_name, number);
            std::vector<unsigned char> bytes;
            m_drive.Working("Reading " + pieceName + " ...");
            try {
                bytes = ReadFromMedium(m_place.PathOf(pieceName), PieceCapacity);
            } catch (const std::exception& failure) {
                // One unreadable piece does not end the round: it is left untaken and the others
                // on the diskette are still tried.
                m_drive.Tell(FileLayer::FailureReason(failure) + " on " + m_place.shown + ": clean the drive and insert it again, or q");
                continue;
            }
            if (m_listed) {
                FileLayer::Sha256 digest;
                digest.Update(bytes.data(), bytes.size());
                // Piece numbers start at 1 and the list at 0, so piece 3 is compared with
                // pieces[2]. A piece that differs is not added and therefore stays among those
                // still needed.
                if (digest.Finish() != m_listed->pieces[static_cast<std::size_t>(number - 1)]) {
                    m_drive.Tell(pieceName + " on " + m_place.shown + " does not match " + ChecksumFileName(m_name)
                                 + ": clean the drive and insert it again, or q");
                    continue;
                }
            }
            // Kept beside the file; a failure there (a full disk) is the join's, not the diskette's.
            m_pieces.Add(number, bytes);
            ++taken;
            m_drive.Tell(pieceName + (m_listed ? ": read and checked" : ": read"));
            if (takesHighest || !m_listed)
                m_highest = std::max(m_highest, number);
        }
        return taken;
    }

    // Whether the drive holds a diskette at all; says so when not.
    bool DisketteThere()
    {
        try {
            // Called only to see whether it throws; the space it reports is not used.
            FileLayer::FreeSpace(m_place.path);
            return true;
        } catch (const FileLayer::RunTimeError& error) {
            m_drive.Tell("There is no diskette in " + m_place.shown + " (" + error.Reason() + ")");
            return false;
        }
    }

private:
    std::string m_name;
    const DiskettePlace& m_place;
    DisketteDrive& m_drive;
    GatheredPieces m_pieces;
    std::optional<SetDigestList> m_listed;
    int m_highest = 0;
};

Outcome GatherAndJoin(Gathering& gathering, const std::string& name, const DiskettePlace& place, StatusLabel& label,
                      MessageBoxService& messageBoxes, ProgressObserver* progress, DisketteDrive& drive)
{
    const std::string checksumName = ChecksumFileName(name);

    // The last diskette first: the marker file and the checksum file.
    bool withoutChecksum = false;
    // offeredWithout remembers that joining without a checksum file was offered. The first
    // diskette with only the marker brings the offer; if a later round again finds the marker and
    // no checksum file, that Enter counts as consent. A readable checksum file ends the loop
    // before either test.
    for (bool offeredWithout = false;;) {
        const DisketteDrive::Answer answer = drive.Ask("Insert the last diskette of " + name + " (with " + name + " and "
                                                       + checksumName + ") into " + place.shown);
        if (answer != DisketteDrive::Answer::Ready || FileLayer::InterruptionRequested())
            return Stopped(answer);
        if (!gathering.DisketteThere())
            continue;
        bool found = false;
        if (!gathering.ReadChecksumFile(found))
            continue;
        if (found)
            break;
        if (gathering.HasMarker() && offeredWithout) {
            withoutChecksum = true;
            break;
        }
        if (gathering.HasMarker()) {
            drive.Tell(place.shown + " holds " + name + " but no " + checksumName + ": insert the diskette that has it, or "
                       "press Enter again to join without it");
            offeredWithout = true;
            continue;
        }
        drive.Tell(place.shown + " holds neither " + name + " nor " + checksumName + ": insert the last diskette of the set");
    }
    // The diskette just accepted is still in the drive, so its pieces are taken before another one
    // is asked for.
    gathering.TakePieces(withoutChecksum);
    // Nothing needed and no piece 1 means m_highest is still 0: had a higher piece been taken, 1
    // would be among the needed ones.
    if (withoutChecksum && gathering.StillNeeded().empty() && !gathering.Pieces().Has(1))
        drive.Tell("The diskette with " + name + " holds no piece of it");

    // The others in any order, until the set is complete.
    for (;;) {
        const std::vector<int> needed = gathering.StillNeeded();
        // Piece 1 is tested as well because, without a checksum file, the needed list is also
        // empty before the first piece was read.
        const bool complete = needed.empty() && gathering.Pieces().Has(1);
        if (complete && gathering.Listed())
            break;
        DisketteDrive::Answer answer;
        if (complete) {
            answer = drive.Ask("Every piece up to the last one read is there: to join them, leave the diskette in "
                               + place.shown + " (or insert one with more pieces)");
        } else if (needed.empty()) {
            answer = drive.Ask("Insert a diskette with " + name + " Disk 1 into " + place.shown);
        } else {
            answer = drive.Ask("Insert a diskette with " + Missing(name, needed) + " (" + std::to_string(needed.size())
                               + " still needed) into " + place.shown);
        }
        if (answer != DisketteDrive::Answer::Ready || FileLayer::InterruptionRequested())
            return Stopped(answer);
        if (!gathering.DisketteThere())
            continue;
        const int taken = gathering.TakePieces(false);
        // complete dates from before the question, so no new piece here is the person's word that
        // the set ends there. Had pieces 1 to 3 been held and this diskette given piece 5, taken
        // would be 1, StillNeeded would then return 4 and the loop would go on.
        if (complete && taken == 0)
            break;  // the person said the last one was in
        if (taken == 0 && !needed.empty())
            drive.Tell(place.shown + " holds none of the pieces still needed");
    }

    if (const auto& listed = gathering.Listed())
        gathering.Pieces().ListDigests(*listed);
    return gathering.Pieces().Join(label, messageBoxes, progress);
}

}  // namespace

Outcome JoinFromDiskettes(const std::string& containerPath, const DiskettePlace& place, StatusLabel& label,
                          MessageBoxService& messageBoxes, ProgressObserver* progress, DisketteDrive& drive)
{
    // Optional so that its construction has a try of its own: a failure there is reported by its
    // reason alone, while one during the gathering also says that the file is as it was.
    std::optional<Gathering> gathering;
    try {
        if (containerPath.empty())
            throw FileLayer::RunTimeError("JoinPieces", "", "no file was chosen");
        gathering.emplace(containerPath, place, drive);
    } catch (const std::exception& failure) {
        const std::string reason = FileLayer::FailureReason(failure);
        return {false, false, reason};
    }
    const std::string name = FileNameFromPath(containerPath);
    try {
        return GatherAndJoin(*gathering, name, place, label, messageBoxes, progress, drive);
    } catch (const std::exception& failure) {
        return {false, false, FileLayer::FailureReason(failure) + "; " + FileLayer::HostSpelling(name) + " is as it was"};
    }
}


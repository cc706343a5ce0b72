// The join from diskettes: the last diskette first, then the others in any order until the set
// is complete, then the ordinary join of the gathered pieces (DisketteFlows.h). A check of the
// diskettes goes the same way, and keeps nothing.
#include <algorithm>
#include <optional>
#include <vector>

#include "DisketteGathering.h"
#include "FileLayer.h"
#include "Interruption.h"

namespace ModKestrovane {

namespace {

// "report.doc Disk 2, 4 and 5": the first piece by its name, the others by their numbers.
std::string Pieces(const SetLayout& set, const std::vector<int>& numbers)
{
    std::string text = set.Piece(numbers.front());
    const std::size_t shown = std::min<std::size_t>(numbers.size(), 8);
    for (std::size_t i = 1; i < shown; ++i)
        text += (i + 1 == numbers.size() ? " and " : ", ") + std::to_string(numbers[i]);
    if (shown < numbers.size())
        text += " and " + std::to_string(numbers.size() - shown) + " more";
    return text;
}

Outcome Stopped(DisketteDrive::Answer answer)
{
    if (FileLayer::InterruptionRequested() || answer == DisketteDrive::Answer::Interrupted)
        return {false, true, "interrupted"};
    if (answer == DisketteDrive::Answer::EndOfInput)
        return {false, true, "no answer on standard input: the diskette mode asks for every diskette, and needs someone to answer"};
    return {false, true, "stopped"};
}

bool GoesOn(DisketteDrive::Answer answer)
{
    return answer == DisketteDrive::Answer::Ready && !FileLayer::InterruptionRequested();
}

enum class Reading { Join, Check };

class DisketteJoin {
public:
    // Throws RunTimeError when a join can make nothing in the container's folder.
    DisketteJoin(const std::string& containerPath, const DiskettePlace& place, DisketteDrive& drive, Reading reading)
        : m_set(FileNameFromPath(containerPath))
        , m_place(place)
        , m_drive(drive)
        , m_pieces(reading == Reading::Join ? std::make_optional<GatheredPieces>(containerPath) : std::nullopt)
        , m_gathering(containerPath, place, drive, m_pieces ? &*m_pieces : nullptr)
    {
    }

    Outcome Run(StatusLabel& label, MessageBoxService& messageBoxes, ProgressObserver* progress)
    {
        bool withoutChecksum = false;
        if (std::optional<Outcome> stop = TakeTheLastDiskette(withoutChecksum))
            return *stop;
        if (std::optional<Outcome> stop = TakeTheOthers())
            return KeptForTheNextJoin(*stop);
        if (const auto& listed = m_gathering.Listed())
            m_pieces->ListDigests(*listed);
        const Outcome joined = m_pieces->Join(label, messageBoxes, progress);
        if (joined.done)
            m_pieces->RemoveKept();
        return joined.cancelled ? KeptForTheNextJoin(joined) : joined;
    }

    // Every piece the checksum file lists, read from its diskette and compared.
    SetCheck Check()
    {
        SetCheck check;
        bool withoutChecksum = false;
        std::optional<Outcome> stop = TakeTheLastDiskette(withoutChecksum);
        if (!stop)
            stop = TakeTheOthers();
        if (const auto& listed = m_gathering.Listed())
            check.piecesListed = static_cast<int>(listed->pieceDigests.size());
        for (const int number : m_gathering.Bad())
            check.problems.push_back(m_set.Piece(number) + " does not match " + m_set.Checksum() + " (diskette "
                                     + std::to_string(number) + ")");
        for (int number = 1; number <= check.piecesListed; ++number)
            if (m_gathering.Has(number))
                ++check.piecesMatched;
        check.piecesMatched -= static_cast<int>(m_gathering.Bad().size());
        check.stopped = stop && stop->cancelled;
        if (stop)
            check.problems.push_back(stop->reason);
        check.matched = check.problems.empty();
        return check;
    }

private:
    // The diskette with the marker file and the checksum file, or, once the person said so,
    // the marker file alone; its pieces taken.
    std::optional<Outcome> TakeTheLastDiskette(bool& withoutChecksum)
    {
        const std::string name = m_set.Name();
        const std::string checksumName = m_set.Checksum();
        for (bool offeredWithout = false;;) {
            const DisketteDrive::Answer answer = m_drive.Ask("Insert the last diskette of " + name + " (the one with "
                                                             + checksumName + ") into " + m_place.shown);
            if (!GoesOn(answer))
                return Stopped(answer);
            if (!m_gathering.DisketteThere())
                continue;
            bool found = false;
            if (!m_gathering.ReadChecksumFile(found))
                continue;
            if (found)
                break;
            if (m_gathering.HasMarker() && !m_pieces) {
                m_drive.Tell(m_place.shown + " holds " + name + " but no " + checksumName
                             + ", which the check needs: insert the diskette that has it, or q");
                continue;
            }
            if (m_gathering.HasMarker() && offeredWithout) {
                withoutChecksum = true;
                break;
            }
            if (m_gathering.HasMarker()) {
                m_drive.Tell(m_place.shown + " holds " + name + " but no " + checksumName
                             + ": insert the diskette that has it, or press Enter again to join without it");
                offeredWithout = true;
                continue;
            }
            m_drive.Tell(m_place.shown + " holds neither " + name + " nor " + checksumName
                         + ": insert the last diskette of the set");
        }
        if (const auto& listed = m_gathering.Listed())
            TakeWhatAJoinBeforeKept(*listed);
        m_gathering.TakePieces(withoutChecksum);
        if (withoutChecksum && m_gathering.StillNeeded().empty() && !m_gathering.Has(1))
            m_drive.Tell("The diskette with " + name + " holds no piece of it");
        return std::nullopt;
    }

    // The other diskettes in any order, until the set is complete: with a checksum file, every
    // piece it lists; without, until the person says the last one was in.
    std::optional<Outcome> TakeTheOthers()
    {
        for (;;) {
            const std::vector<int> needed = m_gathering.StillNeeded();
            const bool complete = needed.empty() && m_gathering.Has(1);
            if (complete && m_gathering.Listed())
                return std::nullopt;
            const DisketteDrive::Answer answer = m_drive.Ask(Request(needed, complete));
            if (!GoesOn(answer))
                return Stopped(answer);
            if (!m_gathering.DisketteThere() || m_gathering.HoldsAnotherSetsChecksumFile())
                continue;
            const std::optional<int> taken = m_gathering.TakePieces(false);
            if (complete && taken == 0)
                return std::nullopt;  // the person said the last one was in
            // Said once: a piece refused was named with why, and what to do.
            if (taken == 0 && !needed.empty() && !m_gathering.ToldWhyNotTaken())
                m_drive.Tell(m_place.shown + " holds none of the pieces still needed");
        }
    }

    // The pieces a join of the same set that stopped kept beside the file: no diskette is asked
    // for them again.
    void TakeWhatAJoinBeforeKept(const ListedSet& listed)
    {
        if (!m_pieces)
            return;  // a check reads every diskette
        const std::vector<int> taken = m_pieces->TakeKept(listed);
        m_gathering.Took(taken);
        if (!taken.empty())
            m_drive.Tell(Pieces(m_set, taken) + ": kept by a join before, and checked");
    }

    // A stop: what was gathered and checked stays beside the file for the next join.
    Outcome KeptForTheNextJoin(const Outcome& stop)
    {
        const auto& listed = m_gathering.Listed();
        const std::vector<int> kept = listed && m_pieces ? m_pieces->Keep(*listed) : std::vector<int>{};
        if (!kept.empty())
            m_drive.Tell("Kept beside " + m_set.Name() + " for the next join from diskettes, which asks only for the "
                         "others: " + Pieces(SetLayout(FileNameFromPath(m_pieces->KeptBase())), kept));
        return stop;
    }

    std::string Request(const std::vector<int>& needed, bool complete) const
    {
        if (complete)
            return "Every piece up to the last one read is there: to join them, leave the diskette in " + m_place.shown
                   + " (or insert one with more pieces)";
        if (needed.empty())
            return "Insert a diskette with " + m_set.Piece(1) + " into " + m_place.shown;
        return "Insert a diskette with " + Pieces(m_set, needed) + " (" + std::to_string(needed.size())
               + " still needed) into " + m_place.shown;
    }

    SetLayout m_set;  // the set by its name alone, as the diskettes hold it
    const DiskettePlace& m_place;
    DisketteDrive& m_drive;
    std::optional<GatheredPieces> m_pieces;  // beside the container, for a join
    DisketteGathering m_gathering;
};

}  // namespace

Outcome JoinFromDiskettes(const std::string& containerPath, const DiskettePlace& place, StatusLabel& label,
                          MessageBoxService& messageBoxes, ProgressObserver* progress, DisketteDrive& drive)
{
    std::optional<DisketteJoin> join;
    try {
        if (containerPath.empty())
            throw FileLayer::RunTimeError("JoinPieces", "", "no file was chosen");
        join.emplace(containerPath, place, drive, Reading::Join);
    } catch (const std::exception& failure) {
        return {false, false, FileLayer::FailureReason(failure)};
    }
    try {
        return join->Run(label, messageBoxes, progress);
    } catch (const std::exception& failure) {
        return {false, false,
                FileLayer::FailureReason(failure) + "; " + FileLayer::HostSpelling(FileNameFromPath(containerPath))
                    + " is as it was"};
    }
}

SetCheck VerifyFromDiskettes(const std::string& containerPath, const DiskettePlace& place, DisketteDrive& drive)
{
    try {
        if (containerPath.empty())
            throw FileLayer::RunTimeError("VerifySet", "", "no file was chosen");
        return DisketteJoin(containerPath, place, drive, Reading::Check).Check();
    } catch (const std::exception& failure) {
        SetCheck check;
        check.problems.push_back(FileLayer::FailureReason(failure));
        return check;
    }
}

}  // namespace ModKestrovane

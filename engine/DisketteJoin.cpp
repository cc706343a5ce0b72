// The join from diskettes: the last diskette first, then the others in any order until the set
// is complete, then the ordinary join of the gathered pieces (DisketteFlows.h). A check of the
// diskettes goes the same way, and keeps nothing; what it found is told by DisketteCheck.h.
#include <algorithm>
#include <optional>
#include <vector>

#include "DisketteCheck.h"
#include "DisketteGathering.h"
#include "FileLayer.h"
#include "Interruption.h"

namespace ModKestrovane {

namespace {

// "report.doc Disk 2, 4 and 5": the first piece by its name, the others by their numbers; with
// "or" for pieces of which some will do.
std::string Pieces(const SetLayout& set, const std::vector<int>& numbers, const char* last = " and ")
{
    std::string text = set.Piece(numbers.front());
    const std::size_t shown = std::min<std::size_t>(numbers.size(), 8);
    for (std::size_t i = 1; i < shown; ++i)
        text += (i + 1 == numbers.size() ? last : ", ") + std::to_string(numbers[i]);
    if (shown < numbers.size())
        text += last + std::to_string(numbers.size() - shown) + " more";
    return text;
}

// "report.doc Disk 1 and 3, and report.doc Recovery 2 of 2 for 3000000 bytes": what a join has
// of a set.
std::string Members(const SetLayout& set, const GatheredMembers& members, const RecoveryShape& shape)
{
    std::string text = members.pieces.empty() ? "" : Pieces(set, members.pieces);
    for (std::size_t k = 0; k < members.recoveryPieces.size(); ++k) {
        if (!text.empty())
            text += k + 1 == members.recoveryPieces.size() ? (k == 0 ? ", and " : " and ") : ", ";
        text += set.Recovery(members.recoveryPieces[k], shape);
    }
    return text;
}

std::string Counted(std::int64_t count, const std::string& one, const std::string& many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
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

// What the first diskette was: the last one, with the checksum file; the marker's without it,
// which the person chose to join without; or another of the set, the last one being lost.
enum class LastDiskette { WithChecksum, MarkerAlone, NotTheLast };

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
        if (std::optional<Outcome> stop = TakeTheLastDiskette())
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

    // Every piece the checksum file lists, read from its diskette and compared; and every
    // recovery piece, where the set has them.
    SetCheck Check()
    {
        std::optional<Outcome> stop = TakeTheLastDiskette();
        if (!stop)
            stop = TakeTheOthers();
        return CheckOfDiskettes(m_set, m_gathering, stop);
    }

private:
    bool Joins() const { return m_pieces.has_value(); }

    // The diskette with the marker file and the checksum file; or, once the person said so,
    // the marker file alone, or another diskette of the set; its members taken.
    std::optional<Outcome> TakeTheLastDiskette()
    {
        const std::string name = m_set.Name();
        const std::string checksumName = m_set.Checksum();
        const std::string notTheLast = ", not the last diskette of " + name + " (the one with " + checksumName + ")";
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
            const bool marker = m_gathering.HasMarker();
            const std::string member = marker ? "" : m_gathering.MemberOnDiskette();
            if (marker && !m_pieces) {
                m_drive.Tell(m_place.shown + " holds " + name + " but no " + checksumName
                             + ", which the check needs: insert the diskette that has it, or q");
                continue;
            }
            if (!member.empty() && !m_pieces) {
                m_drive.Tell(m_place.shown + " holds " + member + notTheLast + ", which the check needs: insert it, or q");
                continue;
            }
            if ((marker || !member.empty()) && offeredWithout) {
                m_last = marker ? LastDiskette::MarkerAlone : LastDiskette::NotTheLast;
                break;
            }
            if (marker) {
                m_drive.Tell(m_place.shown + " holds " + name + " but no " + checksumName
                             + ": insert the diskette that has it, or press Enter again to join without it");
                offeredWithout = true;
                continue;
            }
            if (!member.empty()) {
                m_drive.Tell(m_place.shown + " holds " + member + notTheLast
                             + ": insert it, or press Enter again to join without it");
                offeredWithout = true;
                continue;
            }
            m_drive.Tell(m_place.shown + " holds neither " + name + " nor " + checksumName
                         + ": insert the last diskette of the set");
        }
        if (const auto& listed = m_gathering.Listed())
            TakeWhatAJoinBeforeKept(*listed);
        m_gathering.TakePieces(m_last == LastDiskette::MarkerAlone);
        if (m_last == LastDiskette::MarkerAlone && m_gathering.StillNeeded().empty() && !m_gathering.Has(1))
            m_drive.Tell("The diskette with " + name + " holds no piece of it");
        return std::nullopt;
    }

    // Without the checksum file, a recovery piece's name told how many pieces the set has.
    bool CountedByName() const { return !m_gathering.Listed() && m_gathering.PieceCount().has_value(); }

    // Whether the diskettes read so far make the set, or for a check, whether all were read.
    bool Complete()
    {
        const std::optional<int> count = m_gathering.PieceCount();
        if (!Joins())
            return m_gathering.StillNeeded().empty() && m_gathering.RecoveryPiecesLeft() <= 0;
        if (CountedByName() && m_gathering.MembersAtHand() >= *count)
            m_gathering.WantOneMore();  // for the rebuild to compare with, if the person has it
        return count && m_gathering.MembersStillNeeded() == 0 && (m_gathering.Listed() || CountedByName());
    }

    // Whether the person may go on as things are, by leaving the diskette in: the join of the
    // pieces up to the last one read, or without one more to compare; the end of a check of a
    // set with recovery pieces.
    bool MayGoOn() const
    {
        if (!Joins())
            return m_gathering.SetHasRecovery();
        if (CountedByName())
            return m_gathering.MembersAtHand() >= *m_gathering.PieceCount();
        return !m_gathering.Listed() && m_last == LastDiskette::MarkerAlone && m_gathering.StillNeeded().empty()
               && m_gathering.Has(1);
    }

    // The other diskettes in any order, until the set is complete: with a checksum file, every
    // piece it lists, or for a set with recovery pieces as many of them as stand in for those
    // missing (a check reads every one); without, until the person says the last one was in.
    std::optional<Outcome> TakeTheOthers()
    {
        for (;;) {
            if (Complete())
                return std::nullopt;
            const bool mayGoOn = MayGoOn();
            const std::vector<int> needed = m_gathering.StillNeeded();
            const DisketteDrive::Answer answer = m_drive.Ask(Request(needed, mayGoOn));
            if (!GoesOn(answer))
                return StoppedShort(answer);
            if (!m_gathering.DisketteThere() || m_gathering.HoldsAnotherSetsChecksumFile())
                continue;
            const std::optional<int> taken = m_gathering.TakePieces(false);
            // The person said the last one was in, or that there is no more to compare.
            if (mayGoOn && taken == 0 && (!m_gathering.SetHasRecovery() || !m_gathering.ToldWhyNotTaken()))
                return std::nullopt;
            // Said once: a member refused was named with why, and what to do.
            if (taken != 0 || m_gathering.ToldWhyNotTaken())
                continue;
            if (m_last == LastDiskette::NotTheLast && !m_gathering.PieceCount())
                m_drive.Tell("Without the last diskette of " + m_set.Name() + " (the one with " + m_set.Checksum()
                             + "), only a recovery piece's name tells how many pieces it has: insert a recovery "
                               "diskette of it, or q (a set split without recovery pieces cannot be joined without "
                               "its last diskette)");
            else if (!needed.empty())
                m_drive.Tell(m_place.shown + " holds none of the pieces still needed");
        }
    }

    // The pieces a join of the same set that stopped kept beside the file: no diskette is asked
    // for them again.
    void TakeWhatAJoinBeforeKept(const ListedSet& listed)
    {
        if (!m_pieces)
            return;  // a check reads every diskette
        const GatheredMembers taken = m_pieces->TakeKept(listed);
        m_gathering.Took(taken);
        if (!taken.Empty())
            m_drive.Tell(Members(m_set, taken, listed.recovery.shape) + ": kept by a join before, and checked");
    }

    // A stop: what was gathered and checked stays beside the file for the next join.
    Outcome KeptForTheNextJoin(const Outcome& stop)
    {
        const auto& listed = m_gathering.Listed();
        const GatheredMembers kept = listed && m_pieces ? m_pieces->Keep(*listed) : GatheredMembers{};
        if (!kept.Empty())
            m_drive.Tell("Kept beside " + m_set.Name() + " for the next join from diskettes, which asks only for the "
                         "others: "
                         + Members(SetLayout(FileNameFromPath(m_pieces->KeptBase())), kept, listed->recovery.shape));
        return stop;
    }

    // A stop before a set with recovery pieces could be rebuilt says what it lacked.
    Outcome StoppedShort(DisketteDrive::Answer answer) const
    {
        Outcome stop = Stopped(answer);
        const std::optional<int> count = m_gathering.PieceCount();
        if (!Joins() || !m_gathering.SetHasRecovery() || !count || m_gathering.MembersAtHand() >= *count)
            return stop;
        const std::vector<int> needed = m_gathering.StillNeeded();
        const int left = m_gathering.RecoveryPiecesLeft();
        const int lacking = *count - m_gathering.MembersAtHand();
        stop.reason += "; " + Pieces(m_set, needed)
                       + (left > 0 ? ", and " + Counted(left, "recovery piece", "recovery pieces") + "," : "")
                       + (needed.size() + static_cast<std::size_t>(std::max(left, 0)) == 1 ? " was" : " were")
                       + " not read: " + Counted(lacking, "more of them is", "more of them are") + " needed to rebuild "
                       + m_set.Name();
        return stop;
    }

    std::string Request(const std::vector<int>& needed, bool mayGoOn) const
    {
        const std::string into = " into " + m_place.shown;
        if (!Joins() && m_gathering.SetHasRecovery())
            return CheckRequest(needed);
        if (CountedByName() && mayGoOn)
            return "Enough diskettes of " + m_set.Name() + " are read to rebuild it, but without " + m_set.Checksum()
                   + " nothing was checked: insert one more of them, so that the rebuild can compare them (or leave "
                     "the diskette in "
                   + m_place.shown + " to join without)";
        if (m_last == LastDiskette::NotTheLast && !m_gathering.PieceCount())
            return needed.empty() ? "Insert a recovery diskette of " + m_set.Name()
                                        + ", or a diskette with another piece of it," + into
                                  : "Insert a diskette with " + Pieces(m_set, needed, " or ")
                                        + ", or a recovery diskette of " + m_set.Name() + "," + into;
        if (m_gathering.SetHasRecovery()) {
            const int stillNeeded = m_gathering.MembersStillNeeded();
            const bool recoveryLeft = m_gathering.RecoveryPiecesLeft() > 0;
            const bool some = recoveryLeft || static_cast<std::size_t>(stillNeeded) < needed.size();
            return "Insert a diskette with " + Pieces(m_set, needed, some ? " or " : " and ")
                   + (recoveryLeft ? ", or a recovery diskette" : "") + " (" + std::to_string(stillNeeded)
                   + " still needed)" + into;
        }
        if (mayGoOn)
            return "Every piece up to the last one read is there: to join them, leave the diskette in " + m_place.shown
                   + " (or insert one with more pieces)";
        if (needed.empty())
            return "Insert a diskette with " + m_set.Piece(1) + into;
        return "Insert a diskette with " + Pieces(m_set, needed) + " (" + std::to_string(needed.size())
               + " still needed)" + into;
    }

    // A check of a set with recovery pieces asks for every one, and ends when the person
    // leaves a diskette in.
    std::string CheckRequest(const std::vector<int>& needed) const
    {
        const int left = std::max(m_gathering.RecoveryPiecesLeft(), 0);
        const std::string notRead = " (" + std::to_string(needed.size() + static_cast<std::size_t>(left))
                                    + " not read yet) into " + m_place.shown
                                    + " (to end the check with what was read, leave the diskette in)";
        if (needed.empty())
            return "Insert a recovery diskette of " + m_set.Name() + notRead;
        return "Insert a diskette with " + Pieces(m_set, needed, " or ") + (left > 0 ? ", or a recovery diskette" : "")
               + notRead;
    }

    SetLayout m_set;  // the set by its name alone, as the diskettes hold it
    const DiskettePlace& m_place;
    DisketteDrive& m_drive;
    std::optional<GatheredPieces> m_pieces;  // beside the container, for a join
    DisketteGathering m_gathering;
    LastDiskette m_last = LastDiskette::WithChecksum;  // what the first diskette taken was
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

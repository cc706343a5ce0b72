/*
 * Turns what a gathering of diskettes holds into a report: how many members matched, what is wrong
 * with the others, and whether the set can still be rebuilt. The entry point at the end picks one
 * of two paths by whether the set has recovery pieces. Both fill a SetCheck from the gathering's
 * lists and pass it to EndWith, which settles the overall result. Nothing here reads a diskette or
 * computes a digest.
 */
#include "DisketteCheck.h"

#include <algorithm>
#include <string>
#include <vector>

namespace ModKestrovane {

namespace {

bool Contains(const std::vector<int>& numbers, int number)
{
    return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
}

// The caller gives both forms in full, so a verb can agree too: 1 gives "1 recovery piece
// rebuilds", 2 gives "2 recovery pieces rebuild".
std::string Counted(std::int64_t count, const std::string& one, const std::string& many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Must run after every other problem has been added, since matched is simply the absence of
// problems. A stop that was not a cancellation still adds its reason, and so prevents a match, but
// leaves stopped false.
void EndWith(SetCheck& check, const std::optional<Outcome>& stop)
{
    check.stopped = stop && stop->cancelled;
    if (stop)
        check.problems.push_back(stop->reason);
    check.matched = check.problems.empty();
}

// Every piece the checksum file lists: matched, or named with its diskette.
SetCheck PlainCheck(const SetLayout& set, const DisketteGathering& gathering, const std::optional<Outcome>& stop)
{
    SetCheck check;
    if (const auto& listed = gathering.Listed())
        check.piecesListed = static_cast<int>(listed->pieceDigests.size());
    for (const int number : gathering.Bad())
        check.problems.push_back(set.Piece(number) + " does not match " + set.Checksum() + " (diskette "
                                 + std::to_string(number) + ")");
    for (int number = 1; number <= check.piecesListed; ++number)
        if (gathering.Has(number))
            ++check.piecesMatched;
    // The loop counted by Has alone, so the bad pieces come off here: with 5 had and 1 bad, 4
    // matched.
    check.piecesMatched -= static_cast<int>(gathering.Bad().size());
    EndWith(check, stop);
    return check;
}

// lost counts pieces and recovery pieces together. With 3 pieces, 2 recovery pieces and 2 lost, it
// says "2 of its 5 files are missing or damaged".
std::string Verdict(const SetCheck& check, int lost)
{
    const int k = check.recoveryListed;
    const std::string files = std::to_string(lost) + " of its " + std::to_string(check.piecesListed + k)
                              + (lost == 1 ? " files is" : " files are") + " missing or damaged, and its "
                              + Counted(k, "recovery piece rebuilds", "recovery pieces rebuild");
    if (!check.rebuildable)
        return "the set cannot be rebuilt: " + files + " at most " + std::to_string(k);
    return "the set can be rebuilt: " + files + " any " + std::to_string(k)
           + "; a join from the diskettes rebuilds what is missing or damaged";
}

// Each piece and recovery piece missing or damaged, with its diskette, and whether the good ones
// rebuild the set.
SetCheck RecoveryCheck(const SetLayout& set, const DisketteGathering& gathering, const std::optional<Outcome>& stop)
{
    const RecoveryShape shape = gathering.Shape();
    SetCheck check;
    check.hasRecovery = true;
    check.checksumName = set.Checksum();
    check.piecesListed = *gathering.PieceCount();
    check.recoveryListed = static_cast<int>(shape.recoveryPieces);
    for (int number = 1; number <= check.piecesListed; ++number) {
        const std::string diskette = "diskette " + std::to_string(number);
        // Bad is asked before Has, so a piece that was read but did not match is not reported as
        // missing or counted as matched.
        if (Contains(gathering.Bad(), number))
            check.problems.push_back(set.Piece(number) + " does not match " + set.Checksum() + " (" + diskette + ")");
        else if (!gathering.Has(number))
            check.problems.push_back(set.Piece(number) + " is missing (" + diskette + " was not read)");
        else
            ++check.piecesMatched;
    }
    for (int number = 1; number <= check.recoveryListed; ++number) {
        const std::string diskette = "recovery diskette " + std::to_string(number);
        const std::string name = set.Recovery(number, shape);
        if (Contains(gathering.BadRecovery(), number))
            check.problems.push_back(name + " does not match " + set.Checksum() + " (" + diskette + ")");
        else if (!gathering.HasRecovery(number))
            check.problems.push_back(name + " is missing (" + diskette + " was not read)");
        else
            ++check.recoveryMatched;
    }
    const int good = check.piecesMatched + check.recoveryMatched;
    // Any mix of good members will do, as long as there are as many as the set has pieces. With 3
    // pieces and 2 recovery pieces, 1 good piece and 2 good recovery pieces suffice.
    check.rebuildable = good >= check.piecesListed;
    EndWith(check, stop);
    // Needs matched from EndWith and rebuildable from above, so it comes last.
    if (!check.matched)
        check.verdict = Verdict(check, check.piecesListed + check.recoveryListed - good);
    return check;
}

}  // namespace

SetCheck CheckOfDiskettes(const SetLayout& set, const DisketteGathering& gathering, const std::optional<Outcome>& stop)
{
    return gathering.SetHasRecovery() ? RecoveryCheck(set, gathering, stop) : PlainCheck(set, gathering, stop);
}

}  // namespace ModKestrovane

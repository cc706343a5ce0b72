/*
 * Sorts the members of a surveyed set into lost, damaged and wrongly listed, and words those
 * findings for a user. ExamineRecoverySet first hashes the members at hand against their listed
 * digests, then lets RebuildMembers decide whether a mismatch lies in the file or in its line.
 * Without a list there is nothing to match, so MembersAgree is asked instead. CheckOf turns the
 * result into counts, problems and a verdict, so it must be given the findings of the same set.
 * Members are counted from 0, the pieces before the recovery pieces.
 */
#include "RecoveryCheck.h"

#include <algorithm>

#include "CopyBuffer.h"
#include "FileLayer.h"
#include "OpenedFile.h"
#include "RebuildMembers.h"
#include "Sha256.h"
#include "Stopping.h"

namespace ModKestrovane {

using namespace FileLayer;

namespace {

bool Contains(const std::vector<int>& members, int member)
{
    return std::find(members.begin(), members.end(), member) != members.end();
}

// Reads every member at hand: the ones that do not match their lines, and whether the pieces end
// to end match the whole file's line (only when every piece is there and matches).
std::vector<int> ReadEveryMember(const RecoverySet& set, bool& wholeMatches)
{
    std::vector<int> unmatched;
    const CopyBuffer buffer(static_cast<std::size_t>(PieceCapacity));
    Sha256 whole;
    // The whole digest can be compared only if each piece went into it and none failed its own
    // line. Recovery pieces are no part of the file, so they leave this flag alone: with 5 pieces
    // and 2 recovery pieces, a missing member 5 keeps it true, a missing member 2 clears it.
    bool wholeKnown = set.listed.has_value();
    for (int m = 0; m < set.Members(); ++m) {
        const SurveyedMember& member = set.members[static_cast<std::size_t>(m)];
        if (member.state != SurveyedMember::State::Present) {
            wholeKnown = wholeKnown && m >= set.pieces;
            continue;
        }
        ProgressReporter::StopIfInterrupted();
        const auto length = static_cast<DWORD>(member.length);
        const OpenedFile file(set.PathOf(m), OpenFor::Reading);
        // The survey found this very length, so a short read means the file has changed since;
        // that ends the check with an error and is not counted as damage.
        if (file.ReadUpTo(buffer.Data(), length) != length)
            throw RunTimeError("ReadFile", set.PathOf(m), "the file is shorter than its length");
        Sha256 digest;
        digest.Update(buffer.Data(), length);
        if (m < set.pieces)
            whole.Update(buffer.Data(), length);
        // A member without a listed digest is never reported here. Its soundness is left to
        // MembersAgree.
        if (member.listed && digest.Finish() != *member.listed) {
            unmatched.push_back(m);
            wholeKnown = wholeKnown && m >= set.pieces;
        }
    }
    // True also stands for "could not be judged". The short circuit matters: wholeKnown started
    // from set.listed.has_value(), so set.listed is dereferenced only when it holds a value.
    wholeMatches = !wholeKnown || whole.Finish() == set.listed->wholeFileDigest;
    return unmatched;
}

// The words passed in may carry their verb, so that it agrees with the number: 1 gives "1 recovery
// piece rebuilds", 2 gives "2 recovery pieces rebuild".
std::string Counted(std::int64_t count, const std::string& what, const std::string& many)
{
    return std::to_string(count) + " " + (count == 1 ? what : many);
}

std::string Verdict(const RecoverySet& set, const RecoveryFindings& findings)
{
    const std::int64_t k = set.shape.recoveryPieces;
    if (!findings.Rebuildable(set)) {
        if (!findings.agree)
            return "the set cannot be rebuilt: the files at hand do not agree with each other, and without the "
                   "checksum file it cannot be told which are damaged";
        // The files agree here, so more is lost than the recovery pieces make up for. The opening
        // words of TooMuchLost's message are cut off by their length alone, so that text and this
        // literal must be changed together.
        return "the set cannot be rebuilt: " + TooMuchLost(set, findings.lost).substr(std::string("too much of the set is lost: ").size());
    }
    // CheckOf asks for a verdict only when there is a problem, so with nothing lost the trouble is
    // in the checksum file alone.
    if (findings.lost.empty())
        return "the set can be rebuilt: every piece and recovery piece is whole, and a repair writes the checksum file again";
    return "the set can be rebuilt: " + std::to_string(findings.lost.size()) + " of its "
           + std::to_string(set.Members()) + " files " + (findings.lost.size() == 1 ? "is" : "are")
           + " missing or damaged, and its " + Counted(k, "recovery piece rebuilds", "recovery pieces rebuild") + " any "
           + std::to_string(k) + "; a repair writes back what is missing or damaged";
}

}  // namespace

bool RecoveryFindings::Rebuildable(const RecoverySet& set) const
{
    // The kind of member does not matter, only the count: with 2 recovery pieces, two lost members
    // pass and three do not. The flag agree stays true for a set with a checksum list.
    return static_cast<std::int64_t>(lost.size()) <= set.shape.recoveryPieces && agree;
}

RecoveryFindings ExamineRecoverySet(const RecoverySet& set)
{
    RecoveryFindings findings;
    bool wholeMatches = true;
    findings.damaged = ReadEveryMember(set, wholeMatches);
    for (int m = 0; m < set.Members(); ++m)
        if (set.members[static_cast<std::size_t>(m)].state != SurveyedMember::State::Present || Contains(findings.damaged, m))
            findings.lost.push_back(m);
    // A member that the rest of the set rebuilds as it lies there is damaged only in its line.
    if (!findings.damaged.empty() && findings.Rebuildable(set)) {
        // Damaged members count as lost in the test above, so the rebuild is tried only while the
        // losses are within the recovery pieces. Without a list damaged is empty, and this step is
        // skipped.
        try {
            findings.listedWrongly = RebuildMembers(set, findings.damaged, true).listedWrongly;
        } catch (const RunTimeError&) {
            // More is damaged than the recovery pieces rebuild: the members stay among the lost.
        }
        for (const int member : findings.listedWrongly) {
            // Each damaged member was also put among the lost, so it has to leave both lists. The
            // member must be found in each, since erasing at end() is undefined.
            findings.damaged.erase(std::find(findings.damaged.begin(), findings.damaged.end(), member));
            findings.lost.erase(std::find(findings.lost.begin(), findings.lost.end(), member));
        }
    }
    // If a piece failed its own line, the whole file's line was not judged and wholeMatches is
    // still true, even where that piece later proved to be listed wrongly.
    findings.wholeListedWrongly = !wholeMatches && findings.damaged.empty();
    if (!set.listed)
        findings.agree = MembersAgree(set);
    return findings;
}

SetCheck CheckOf(const RecoverySet& set, const RecoveryFindings& findings)
{
    SetCheck check;
    check.hasRecovery = true;
    check.checksumName = FileNameFromPath(SetLayout(set.base).Checksum());
    check.checksumUsable = set.listed.has_value();
    check.piecesListed = set.pieces;
    check.recoveryListed = static_cast<int>(set.shape.recoveryPieces);
    for (int m = 0; m < set.Members(); ++m) {
        const bool lost = Contains(findings.lost, m);
        // The conditional picks the counter to raise: with 5 pieces, member 4 counts as a piece
        // and member 5 as a recovery piece. A wrongly listed member has left the lost, so it
        // counts as matched and still gets a problem line below.
        if (!lost)
            ++(m < set.pieces ? check.piecesMatched : check.recoveryMatched);
        else
            check.problems.push_back(set.members[static_cast<std::size_t>(m)].name + " "
                                     + ProblemOf(set, m, Contains(findings.damaged, m)));
    }
    for (const int member : findings.listedWrongly)
        check.problems.push_back(check.checksumName + " is damaged: its line for "
                                 + set.members[static_cast<std::size_t>(member)].name
                                 + " is wrong, and the file agrees with the rest of the set");
    if (findings.wholeListedWrongly)
        check.problems.push_back(check.checksumName + " is damaged: its line for " + SetLayout(set.base).Name()
                                 + " is wrong, and every piece matches its own line");
    if (!set.listed)
        check.problems.push_back(set.checksumProblem);
    // Rebuildable and matched are independent: a set with one lost piece and enough recovery
    // pieces is rebuildable but not matched. The verdict is left as it is for a set without
    // problems.
    check.rebuildable = findings.Rebuildable(set);
    check.matched = check.problems.empty();
    if (!check.matched)
        check.verdict = Verdict(set, findings);
    return check;
}

}  // namespace ModKestrovane

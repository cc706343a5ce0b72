/*
 * Recomputes the lost or damaged files of a set from those at hand, and throws when the result
 * does not hold up. RebuildMembers works in rounds: PlanAttempt picks the sources and the members
 * to make, AddSources reads and combines them, and Finish judges each output and hands the buffers
 * over. What links the rounds is the set of bad members, which only grows; the outputs start
 * afresh each time. The survey in RecoverySet is read but never renewed, and results stay in
 * memory.
 */
#include "RebuildMembers.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "FileLayer.h"
#include "ModKestrovane.h"
#include "OpenedFile.h"
#include "RecoveryCode.h"
#include "SetChecksum.h"
#include "Sha256.h"
#include "Stopping.h"

namespace ModKestrovane {

using namespace FileLayer;

namespace {

const std::size_t FullPiece = static_cast<std::size_t>(PieceCapacity);

Sha256Digest DigestOf(const unsigned char* bytes, std::int64_t length)
{
    return Sha256Of(bytes, static_cast<std::size_t>(length));
}

// Reads a member whole into buffer, the rest of the buffer zero.
void ReadMember(const RecoverySet& set, int member, unsigned char* buffer)
{
    const std::string path = set.PathOf(member);
    const auto length = static_cast<DWORD>(set.members[static_cast<std::size_t>(member)].length);
    const OpenedFile file(path, OpenFor::Reading);
    // A file that shrank since the survey is refused; otherwise its lost bytes would be taken for
    // zeros and spoil whatever is rebuilt from it.
    if (file.ReadUpTo(buffer, length) != length)
        throw RunTimeError("ReadFile", path, "the file is shorter than its length");
    // Members are combined over a full piece, so a short one must count as zeros past its end; the
    // buffer is reused and would otherwise still hold bytes of the member read before.
    std::memset(buffer + length, 0, FullPiece - length);
}

// One try: the members at hand and the ones wanted, and the buffers the wanted ones come into.
struct Attempt {
    std::vector<int> sources;
    std::vector<int> wanted;
    int check = -1;  // a member at hand rebuilt as well, to compare, where nothing is listed
    std::vector<CopyBuffer> outputs;
};

// Members at hand are taken in ascending order, so the pieces come first and recovery pieces only
// fill the places of lost ones. With five pieces, two recovery pieces and member 1 bad, the
// sources are 0, 2, 3, 4 and 5 and member 1 is wanted; if nothing is listed, member 6 becomes the
// check.
Attempt PlanAttempt(const RecoverySet& set, const std::set<int>& bad, bool recoveryPiecesToo)
{
    Attempt attempt;
    std::vector<int> atHand;
    for (int m = 0; m < set.Members(); ++m)
        if (bad.count(m) == 0)
            atHand.push_back(m);
    if (static_cast<int>(atHand.size()) < set.pieces)
        throw RunTimeError("JoinPieces", "", TooMuchLost(set, std::vector<int>(bad.begin(), bad.end())));
    attempt.sources.assign(atHand.begin(), atHand.begin() + set.pieces);
    for (const int m : bad)
        if (m < set.pieces || recoveryPiecesToo)
            attempt.wanted.push_back(m);
    // The check needs one member at hand more than the sources take. It goes in last, which keeps
    // the members really wanted in ascending order ahead of it.
    if (!set.listed && static_cast<int>(atHand.size()) > set.pieces && !attempt.wanted.empty()) {
        attempt.check = atHand[static_cast<std::size_t>(set.pieces)];
        attempt.wanted.push_back(attempt.check);
    }
    for (std::size_t k = 0; k < attempt.wanted.size(); ++k) {
        attempt.outputs.emplace_back(FullPiece);
        std::memset(attempt.outputs.back().Data(), 0, FullPiece);
    }
    return attempt;
}

// Adds every source into the outputs. A listed recovery piece that does not match is the one
// returned (-1 when all did): the attempt is then of no use.
int AddSources(const RecoverySet& set, const Attempt& attempt, const Combination& combination)
{
    const CopyBuffer buffer(FullPiece);
    std::vector<unsigned char*> outputs;
    for (const CopyBuffer& output : attempt.outputs)
        outputs.push_back(output.Data());
    for (std::size_t s = 0; s < attempt.sources.size(); ++s) {
        ProgressReporter::StopIfInterrupted();
        const int member = attempt.sources[s];
        const SurveyedMember& surveyed = set.members[static_cast<std::size_t>(member)];
        ReadMember(set, member, buffer.Data());
        // Only recovery pieces are hashed here. A damaged piece is added unseen and can come to
        // light in Finish, when a rebuilt member fails its digest.
        if (member >= set.pieces && surveyed.listed && DigestOf(buffer.Data(), surveyed.length) != *surveyed.listed)
            return member;
        combination.Add(static_cast<int>(s), FullPiece, buffer.Data(), outputs.data());
    }
    return -1;
}

bool SameAsTheFile(const RecoverySet& set, int member, const unsigned char* bytes)
{
    const CopyBuffer there(FullPiece);
    ReadMember(set, member, there.Data());
    return std::memcmp(there.Data(), bytes, FullPiece) == 0;
}

// Whether a rebuilt member is right: zero past a piece's length, and its listed digest, or
// (where its line is wrong) byte for byte the file at hand.
enum class Verdict { Right, ListedWrongly, Wrong };

// The zero test comes first since it needs no checksum line; for a member of full length it tests
// nothing. A failed digest is not yet final: a Present file with the very same bytes shows that
// the line is wrong. A missing member has no such file and is Wrong.
Verdict Judge(const RecoverySet& set, int member, const unsigned char* bytes)
{
    const SurveyedMember& surveyed = set.members[static_cast<std::size_t>(member)];
    const auto length = static_cast<std::size_t>(surveyed.length);
    if (std::any_of(bytes + length, bytes + FullPiece, [](unsigned char b) { return b != 0; }))
        return Verdict::Wrong;
    if (!surveyed.listed || DigestOf(bytes, surveyed.length) == *surveyed.listed)
        return Verdict::Right;
    if (surveyed.state == SurveyedMember::State::Present && SameAsTheFile(set, member, bytes))
        return Verdict::ListedWrongly;
    return Verdict::Wrong;
}

// The pieces among the sources that do not match the checksum file.
std::vector<int> DamagedPieces(const RecoverySet& set, const std::vector<int>& sources)
{
    std::vector<int> damaged;
    const CopyBuffer buffer(FullPiece);
    for (const int member : sources) {
        const SurveyedMember& surveyed = set.members[static_cast<std::size_t>(member)];
        // Recovery pieces among the sources were already checked by AddSources, and a piece
        // without a line has nothing to differ from.
        if (member >= set.pieces || !surveyed.listed)
            continue;
        ProgressReporter::StopIfInterrupted();
        ReadMember(set, member, buffer.Data());
        if (DigestOf(buffer.Data(), surveyed.length) != *surveyed.listed)
            damaged.push_back(member);
    }
    return damaged;
}

std::string Disagreement(const RecoverySet& set)
{
    return set.listed ? "the files of the set at hand do not agree with each other or with "
                            + FileNameFromPath(SetLayout(set.base).Checksum())
                            + ": more is damaged than its recovery pieces rebuild"
                      : "the files of the set at hand do not agree with each other: some are damaged, and without "
                        "the checksum file (" + set.checksumProblem + ") it cannot be told which";
}

// What a finished attempt gives: the rebuilt members that are right, or a throw.
RebuiltMembers Finish(const RecoverySet& set, Attempt& attempt, std::vector<int> damaged)
{
    RebuiltMembers rebuilt;
    rebuilt.damaged = std::move(damaged);
    for (std::size_t k = 0; k < attempt.wanted.size(); ++k) {
        const int member = attempt.wanted[k];
        const unsigned char* bytes = attempt.outputs[k].Data();
        const Verdict verdict = Judge(set, member, bytes);
        // The check member is measured by its own file, and a difference condemns the whole
        // attempt, as any source may be the damaged one.
        const bool disagrees = member == attempt.check && !SameAsTheFile(set, member, bytes);
        if (verdict == Verdict::Wrong || disagrees)
            throw RunTimeError("JoinPieces", "", Disagreement(set));
        if (member == attempt.check)
            continue;
        if (verdict == Verdict::ListedWrongly)
            rebuilt.listedWrongly.push_back(member);
        rebuilt.members.push_back(member);
        // The buffer leaves the attempt here, so if a later member throws, the outputs cannot be
        // judged again; the retry uses only the sources.
        rebuilt.bytes.push_back(std::move(attempt.outputs[k]));
    }
    return rebuilt;
}

}  // namespace

// Takes the buffer at the member's place in the list. The pointer leads into this object and must
// not outlive it.
const unsigned char* RebuiltMembers::BytesOf(int member) const
{
    const auto at = std::find(members.begin(), members.end(), member);
    return at == members.end() ? nullptr : bytes[static_cast<std::size_t>(at - members.begin())].Data();
}

// Each further round follows a new entry in bad, taken from sources that were not in it, so the
// loop ends: with the members rebuilt, or in PlanAttempt's throw once fewer than set.pieces are
// left.
RebuiltMembers RebuildMembers(const RecoverySet& set, const std::vector<int>& damaged, bool recoveryPiecesToo)
{
    std::set<int> bad(damaged.begin(), damaged.end());
    for (int m = 0; m < set.Members(); ++m)
        if (set.members[static_cast<std::size_t>(m)].state != SurveyedMember::State::Present)
            bad.insert(m);
    std::vector<int> foundDamaged;
    // The code is made before it is known whether anything is lost, so a set without recovery
    // pieces comes through here too and gets a count of 1 instead of 0.
    const RecoveryCode code(set.pieces, set.shape.recoveryPieces > 0 ? static_cast<int>(set.shape.recoveryPieces) : 1);
    bool piecesChecked = false;
    for (;;) {
        Attempt attempt = PlanAttempt(set, bad, recoveryPiecesToo);
        if (attempt.wanted.empty()) {
            // Nothing is lost; where nothing is listed, the files at hand must agree all the same.
            if (!set.listed && !MembersAgree(set))
                throw RunTimeError("JoinPieces", "", Disagreement(set));
            return {};
        }
        const int unmatched = AddSources(set, attempt, code.Rebuilding(attempt.sources, attempt.wanted));
        if (unmatched >= 0) {
            bad.insert(unmatched);
            foundDamaged.push_back(unmatched);
            continue;
        }
        try {
            return Finish(set, attempt, foundDamaged);
        } catch (const RunTimeError&) {
            // A piece among the sources may be damaged: the checksum file tells which, once.
            if (piecesChecked || !set.listed)
                throw;
            // Once is enough: the sources hold every piece not known to be bad, and later rounds
            // bring in only recovery pieces, which AddSources checks.
            piecesChecked = true;
            const std::vector<int> pieces = DamagedPieces(set, attempt.sources);
            if (pieces.empty())
                throw;
            bad.insert(pieces.begin(), pieces.end());
            foundDamaged.insert(foundDamaged.end(), pieces.begin(), pieces.end());
        }
    }
}

// Members without a line or not Present are skipped, so an empty result says that no listed file
// differs, not that the set is whole.
std::vector<int> UnmatchedMembers(const RecoverySet& set)
{
    std::vector<int> unmatched;
    const CopyBuffer buffer(FullPiece);
    for (int m = 0; m < set.Members(); ++m) {
        const SurveyedMember& member = set.members[static_cast<std::size_t>(m)];
        if (member.state != SurveyedMember::State::Present || !member.listed)
            continue;
        ProgressReporter::StopIfInterrupted();
        ReadMember(set, m, buffer.Data());
        if (DigestOf(buffer.Data(), member.length) != *member.listed)
            unmatched.push_back(m);
    }
    return unmatched;
}

// With five pieces and two recovery pieces all at hand, members 0 to 4 make 5 and 6 anew, and one
// differing byte gives false. With exactly five at hand the answer is true though nothing was
// compared.
bool MembersAgree(const RecoverySet& set)
{
    // The first n members at hand make the others; those at hand beyond them are held to that.
    Attempt attempt;
    for (int m = 0; m < set.Members(); ++m)
        if (set.members[static_cast<std::size_t>(m)].state == SurveyedMember::State::Present)
            (static_cast<int>(attempt.sources.size()) < set.pieces ? attempt.sources : attempt.wanted).push_back(m);
    if (attempt.wanted.empty())
        return true;  // nothing to hold them to
    for (std::size_t k = 0; k < attempt.wanted.size(); ++k) {
        attempt.outputs.emplace_back(FullPiece);
        std::memset(attempt.outputs.back().Data(), 0, FullPiece);
    }
    const RecoveryCode code(set.pieces, static_cast<int>(set.shape.recoveryPieces));
    AddSources(set, attempt, code.Rebuilding(attempt.sources, attempt.wanted));
    for (std::size_t k = 0; k < attempt.wanted.size(); ++k)
        if (!SameAsTheFile(set, attempt.wanted[k], attempt.outputs[k].Data()))
            return false;
    return true;
}

// The state goes before the flag: damaged counts only for a member that is Present.
std::string ProblemOf(const RecoverySet& set, int member, bool damaged)
{
    const SurveyedMember& surveyed = set.members[static_cast<std::size_t>(member)];
    const std::string checksumName = FileNameFromPath(SetLayout(set.base).Checksum());
    switch (surveyed.state) {
    case SurveyedMember::State::Missing: return "is missing";
    case SurveyedMember::State::NotOrdinary: return "is not an ordinary file";
    case SurveyedMember::State::WrongLength:
        return "does not hold the " + std::to_string(surveyed.length) + " bytes of its place in the set";
    case SurveyedMember::State::Present: break;
    }
    return damaged ? "does not match " + checksumName : "is whole";
}

// PlanAttempt lists a Present member only when it is damaged, so true can be passed for each one;
// ProblemOf ignores it for the others.
std::string TooMuchLost(const RecoverySet& set, const std::vector<int>& lost)
{
    std::string reason = "too much of the set is lost:";
    for (std::size_t k = 0; k < lost.size(); ++k)
        reason += (k == 0 ? " " : "; ") + set.members[static_cast<std::size_t>(lost[k])].name + " "
                  + ProblemOf(set, lost[k], true);
    const std::int64_t k = set.shape.recoveryPieces;
    return reason + ": its " + std::to_string(k) + (k == 1 ? " recovery piece rebuilds" : " recovery pieces rebuild")
           + " at most " + std::to_string(k) + " of its " + std::to_string(set.Members()) + " files, and "
           + std::to_string(lost.size()) + " are missing or damaged";
}

}  // namespace ModKestrovane

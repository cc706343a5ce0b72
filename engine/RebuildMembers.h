#pragma once
// Rebuilding the lost members of a set with recovery pieces from the ones at hand.
//
// The members at hand are read once each, a buffer at a time, and added into one buffer for
// each member wanted (RecoveryCode.h's Combination): the pieces first, since a join reads them
// anyway, then as many recovery pieces as the lost pieces need. A recovery piece the checksum
// file lists is checked as it is read, and one that does not match is passed over for the next.
// The pieces are checked by whoever reads them next (the join as it copies them, the check
// before a repair): a piece found damaged there is named in the next rebuild, which then goes
// without it.
//
// What comes out is checked before it is given: each rebuilt member against the checksum file,
// when it lists it, and a piece's bytes past its length, which a piece padded with zero bytes
// holds as zero. Where the checksum file is lost, one more member at hand, if there is one, is
// rebuilt as well and compared with itself as it lies there: members that do not agree with
// each other are damaged, and it cannot be told which.

#include <vector>

#include "CopyBuffer.h"
#include "RecoverySet.h"

namespace ModKestrovane {

struct RebuiltMembers {
    std::vector<int> members;  // the members rebuilt, in ascending order
    std::vector<CopyBuffer> bytes;  // each one's, a full piece's buffer, in the same order
    // Members that the checksum file lists wrongly: damaged only in its line, since the rest of
    // the set rebuilds them byte for byte as they lie there.
    std::vector<int> listedWrongly;
    std::vector<int> damaged;  // members at hand found not to match the checksum file

    const unsigned char* BytesOf(int member) const;  // nullptr for one not rebuilt
};

// Rebuilds every member of the set that is not at hand (not Present, or among `damaged`): the
// pieces only, or with recoveryPiecesToo the recovery pieces as well. Throws RunTimeError
// ("JoinPieces", naming what is missing or damaged and what the recovery pieces can cover) when
// too few members are at hand, and when what is at hand does not agree.
RebuiltMembers RebuildMembers(const RecoverySet& set, const std::vector<int>& damaged, bool recoveryPiecesToo);

// The members at hand that the checksum file lists and that do not match it, each read once.
std::vector<int> UnmatchedMembers(const RecoverySet& set);

// Whether the members at hand agree with each other: those beyond the first n are what the
// first n make. What tells a whole set where no checksum file can (and tells nothing where no
// more than n are at hand). Throws RunTimeError when a file cannot be read.
bool MembersAgree(const RecoverySet& set);

// What is wrong with one member, after its name: "is missing", "does not match report.doc.sha256".
std::string ProblemOf(const RecoverySet& set, int member, bool damaged);

// "too much of the set is lost: ...: its 2 recovery pieces rebuild at most 2 of its files, and
// 3 are missing or damaged"
std::string TooMuchLost(const RecoverySet& set, const std::vector<int>& lost);

}  // namespace ModKestrovane

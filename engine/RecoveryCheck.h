#pragma once
// The check of a set with recovery pieces (RecoverySet.h): every file of it is read, each one
// the checksum file lists is held to its line, and what is missing or damaged is told apart
// from what the checksum file alone has wrong (a file that the rest of the set rebuilds byte
// for byte as it lies there). Where the checksum file is lost, the recovery pieces at hand are
// held to the pieces instead. It writes nothing; the check of a set and its repair both start
// from here.

#include <vector>

#include "ModKestrovane.h"
#include "RecoverySet.h"

namespace ModKestrovane {

struct RecoveryFindings {
    std::vector<int> lost;           // missing, of another length, no ordinary file, or damaged
    std::vector<int> damaged;        // among the lost: at hand, but not matching their lines
    std::vector<int> listedWrongly;  // members that match the rest of the set, not their lines
    bool wholeListedWrongly = false;  // the whole file's line, where every piece matches its own
    bool agree = true;  // where nothing is listed: whether the files at hand agree with each other

    // Whether every lost file can be rebuilt from the rest.
    bool Rebuildable(const RecoverySet& set) const;
};

RecoveryFindings ExamineRecoverySet(const RecoverySet& set);

// What a check of the set reports, from its findings.
SetCheck CheckOf(const RecoverySet& set, const RecoveryFindings& findings);

}  // namespace ModKestrovane

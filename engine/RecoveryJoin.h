#pragma once
// The copy of a join of a set with recovery pieces (RecoverySet.h): the pieces at hand and the
// ones rebuilt from the recovery pieces (RebuildMembers.h), end to end into the new content,
// each piece checked against the checksum file as it is copied when the checksum file lists
// it. A piece found damaged there is rebuilt too: the copy starts over, into new content, with
// it among the lost. The rest of the join (the container held, the content put in its place) is
// JoinPieces'.

#include <optional>
#include <string>
#include <vector>

#include "RecoverySet.h"
#include "Stopping.h"
#include "TemporaryFile.h"

namespace ModKestrovane {

// What the join did besides the copy, for its status.
struct RecoveryJoinReport {
    std::vector<int> rebuilt;        // the pieces rebuilt (members, from 0)
    std::vector<int> listedWrongly;  // members that the checksum file lists wrongly
    bool wholeListedWrongly = false;  // the whole file's line, where every piece matched its own
};

// Makes the joined content of the set in `content`, a new file beside containerPath that takes
// the rights of the file the container handle holds, complete and on the disk. Throws
// RunTimeError naming what is lost or damaged when the file cannot be rebuilt.
RecoveryJoinReport WriteRecoveredContent(const RecoverySet& set, const std::string& containerPath,
                                         FileLayer::HANDLE container, const ProgressReporter& reporter,
                                         std::optional<TemporaryFile>& content);

}  // namespace ModKestrovane

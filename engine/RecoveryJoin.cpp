#include "RecoveryJoin.h"

#include <algorithm>
#include <cstring>

#include "FlushBehind.h"
#include "JoinContent.h"
#include "ModKestrovane.h"
#include "OpenedFile.h"
#include "RebuildMembers.h"
#include "SetChecksum.h"

namespace ModKestrovane {

using namespace FileLayer;

namespace {

bool Contains(const std::vector<int>& members, int member)
{
    return std::find(members.begin(), members.end(), member) != members.end();
}

// Each piece from its file, or from the rebuilt ones.
PieceFiller FillerOf(const RecoverySet& set, const RebuiltMembers& rebuilt)
{
    return [&set, &rebuilt](int number, unsigned char* buffer) {
        const auto length = static_cast<DWORD>(set.members[static_cast<std::size_t>(number - 1)].length);
        if (const unsigned char* bytes = rebuilt.BytesOf(number - 1)) {
            std::memcpy(buffer, bytes, length);
            return length;
        }
        const std::string path = set.PathOf(number - 1);
        const OpenedFile piece(path, OpenFor::Reading);
        if (piece.ReadUpTo(buffer, length) != length)
            throw RunTimeError("ReadFile", path, "the piece is shorter than its length");
        return length;
    };
}

// The pieces that do not match their lines, but those known to be listed wrongly.
std::vector<int> Unmatched(const RecoverySet& set, const SetDigests& digests, const std::vector<int>& listedWrongly)
{
    std::vector<int> unmatched;
    for (int m = 0; m < set.pieces; ++m) {
        const SurveyedMember& member = set.members[static_cast<std::size_t>(m)];
        if (member.listed && *member.listed != digests.pieceDigests[static_cast<std::size_t>(m)]
            && !Contains(listedWrongly, m))
            unmatched.push_back(m);
    }
    return unmatched;
}

}  // namespace

RecoveryJoinReport WriteRecoveredContent(const RecoverySet& set, const std::string& containerPath, HANDLE container,
                                         const ProgressReporter& reporter, std::optional<TemporaryFile>& content)
{
    std::vector<int> damaged;
    for (;;) {
        const RebuiltMembers rebuilt = RebuildMembers(set, damaged, false);
        damaged.insert(damaged.end(), rebuilt.damaged.begin(), rebuilt.damaged.end());
        content.reset();
        // Content the user kept private stays private from the moment the file exists.
        content.emplace(containerPath, "join", false, container);
        if (CopyAccessRights(container, content->File().Handle()) == 0)
            ThrowLastError("CopyAccessRights", containerPath);
        SetDigests digests;
        {
            FlushBehind flushes(2, [&reporter] { reporter.StillWorking(); });
            digests = AppendHashedPieces(content->File(), set.pieces, reporter, flushes, FillerOf(set, rebuilt));
            flushes.WaitUntilDone();  // the whole content is on the disk
        }
        const std::vector<int> unmatched = Unmatched(set, digests, rebuilt.listedWrongly);
        if (!unmatched.empty()) {  // found damaged in the copy: rebuilt as well, next time
            damaged.insert(damaged.end(), unmatched.begin(), unmatched.end());
            continue;
        }
        RecoveryJoinReport report;
        for (int m = 0; m < set.pieces; ++m)
            if (rebuilt.BytesOf(m) != nullptr && !Contains(rebuilt.listedWrongly, m))
                report.rebuilt.push_back(m);
        report.listedWrongly = rebuilt.listedWrongly;
        // Every piece matched its own line: the whole file's line alone can be wrong.
        report.wholeListedWrongly = set.listed && digests.wholeFileDigest != set.listed->wholeFileDigest;
        return report;
    }
}

}  // namespace ModKestrovane

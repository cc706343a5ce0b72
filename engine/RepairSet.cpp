// The repair of a set with recovery pieces: what is missing or damaged is rebuilt from the rest
// and written back, each file under a temporary name, flushed and given its name in one step,
// so that at every instant a file of the set is the old one or the whole new one. Nothing is
// written before the whole repair is known to be possible.
#include "ModKestrovane.h"

#include <algorithm>
#include <optional>

#include "BackgroundDigest.h"
#include "NameHolds.h"
#include "OpenedFile.h"
#include "RebuildMembers.h"
#include "RecoveryCheck.h"
#include "SetChecksum.h"
#include "Sha256.h"
#include "Stopping.h"
#include "TemporaryFile.h"

namespace ModKestrovane {

using namespace FileLayer;

namespace {

std::string NamesOf(const RecoverySet& set, const std::vector<int>& members)
{
    std::string names;
    for (std::size_t k = 0; k < members.size(); ++k)
        names += (k == 0 ? "" : k + 1 == members.size() ? " and " : ", ")
                 + set.members[static_cast<std::size_t>(members[k])].name;
    return names;
}

// Every lost member can be written: none is a folder, a pipe or a device.
void CheckEveryLostCanBeWritten(const RecoverySet& set, const std::vector<int>& lost)
{
    for (const int member : lost)
        if (set.members[static_cast<std::size_t>(member)].state == SurveyedMember::State::NotOrdinary)
            throw RunTimeError("RepairSet", set.PathOf(member), "not an ordinary file, so nothing can be written in its "
                                                                  "place; move it elsewhere first");
}

// A member at hand, whose rights the files written back take (no wider): they hold bytes of the
// same file; it is none of those written. Nothing when every member is lost, which no
// rebuildable set is.
std::optional<OpenedFile> MemberAtHand(const RecoverySet& set, const std::vector<int>& lost)
{
    for (int m = 0; m < set.Members(); ++m)
        if (set.members[static_cast<std::size_t>(m)].state == SurveyedMember::State::Present
            && std::find(lost.begin(), lost.end(), m) == lost.end())
            return std::make_optional<OpenedFile>(set.PathOf(m), OpenFor::Identity);
    return std::nullopt;
}

void WriteBack(const RecoverySet& set, int member, const unsigned char* bytes, HANDLE accessOf)
{
    ProgressReporter::StopIfInterrupted();
    const SurveyedMember& surveyed = set.members[static_cast<std::size_t>(member)];
    TemporaryFile file(set.PathOf(member), "repair", false, accessOf);
    file.File().WriteAll(bytes, static_cast<DWORD>(surveyed.length));
    file.File().Flush();
    file.Place(surveyed.state != SurveyedMember::State::Missing);
}

// The checksum file written again from the files of the set, every one of them now whole.
void WriteChecksumAgain(const RecoverySet& set, HANDLE accessOf)
{
    SetDigests digests;
    RecoveryDigests recovery{set.shape, {}};
    const CopyBuffer buffer(static_cast<std::size_t>(PieceCapacity));
    Sha256 whole;
    for (int m = 0; m < set.Members(); ++m) {
        ProgressReporter::StopIfInterrupted();
        const auto length = static_cast<DWORD>(set.members[static_cast<std::size_t>(m)].length);
        const OpenedFile file(set.PathOf(m), OpenFor::Reading);
        if (file.ReadUpTo(buffer.Data(), length) != length)
            throw RunTimeError("ReadFile", set.PathOf(m), "the file is shorter than its length");
        Sha256 digest;
        digest.Update(buffer.Data(), length);
        if (m < set.pieces) {
            whole.Update(buffer.Data(), length);
            digests.pieceDigests.push_back(digest.Finish());
        } else {
            recovery.digests.push_back(digest.Finish());
        }
    }
    digests.wholeFileDigest = whole.Finish();
    RemoveSetChecksum(set.base);
    bool placed = false;
    WriteSetChecksum(set.base, digests, recovery, placed, accessOf);
}

std::string Repair(const RecoverySet& set)
{
    const RecoveryFindings findings = ExamineRecoverySet(set);
    if (!findings.Rebuildable(set))
        throw RunTimeError("RepairSet", "", CheckOf(set, findings).verdict);
    CheckEveryLostCanBeWritten(set, findings.lost);
    const bool checksumAgain = !set.listed || !findings.listedWrongly.empty() || findings.wholeListedWrongly;
    std::string status;
    const std::optional<OpenedFile> model = MemberAtHand(set, findings.lost);
    const HANDLE accessOf = model ? model->Handle() : nullptr;
    if (!findings.lost.empty()) {
        const RebuiltMembers rebuilt = RebuildMembers(set, findings.damaged, true);
        for (const int member : findings.lost)
            WriteBack(set, member, rebuilt.BytesOf(member), accessOf);
        status += NamesOf(set, findings.lost) + (findings.lost.size() == 1 ? " was" : " were")
                  + " rebuilt from the rest of the set and written back";
    }
    const std::string checksumName = FileNameFromPath(SetLayout(set.base).Checksum());
    if (checksumAgain) {
        WriteChecksumAgain(set, accessOf);
        status += (status.empty() ? "" : "\r\n") + checksumName + " was written again";
    }
    if (WhatHasTheName(set.base).kind == NameHolds::Kind::Nothing) {
        OpenedFile(set.base, OpenFor::WritingNew).CloseWritten();
        status += (status.empty() ? "" : "\r\n") + SetLayout(set.base).Name() + " was made";
    }
    return status.empty() ? "Every file of the set of " + SetLayout(set.base).Name() + " is whole: nothing was written"
                          : status;
}

}  // namespace

Outcome RepairSet(const std::string& chosenPath, StatusLabel& label)
{
    try {
        label.SetText("");
        ProgressReporter::StopIfInterrupted();
        if (chosenPath.empty())
            throw RunTimeError("RepairSet", "", "no file was chosen");
        const std::string base = SetOfChosenFile(chosenPath);
        // Held while it is there: no split or join of the same name can run meanwhile.
        std::optional<OpenedFile> marker;
        if (FileExists(base))
            marker.emplace(base, OpenFor::HoldingJoin);
        const std::optional<RecoverySet> set = SurveyRecoverySet(base);
        if (!set)
            throw RunTimeError("RepairSet", base, "the set has no recovery pieces, so nothing of it can be rebuilt");
        label.SetText(Repair(*set));  // the marker, when it is there, is only held
        return {true, false, ""};
    } catch (const Stopped& stop) {
        return {false, true, stop.reason};
    } catch (const std::exception& failure) {
        if (ProgressReporter::BrokenOffByStop(failure))
            return {false, true, "interrupted"};
        return {false, false, FailureReason(failure)};
    }
}

}  // namespace ModKestrovane

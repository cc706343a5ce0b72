/*
 * Maps each command word to the engine call that does its work on one file, and turns the result
 * of a set check into a status line and reasons. The command-line reader looks a word up here and
 * keeps a pointer to the entry; whoever runs the request then calls through that entry. Checks of
 * pieces beside the container and on diskettes both end in ReportedCheck, so they are worded
 * alike.
 */
#include "Commands.h"

#include <algorithm>
#include <array>

#include "ModKestrovane.h"
#include "ResultLines.h"

namespace {

std::string Counted(int count, const char* one, const char* many)
{
    // Only 1 takes the singular, so a count of 0 reads "0 pieces".
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// "3 of 3 pieces and 1 of 2 recovery pieces match report.doc.sha256"; with every file matching,
// "3 pieces and 2 recovery pieces match ..."; without a checksum file to match, "... are at hand".
std::string RecoveryCount(const ModKestrovane::SetCheck& check)
{
    // Taken over both groups: one missing recovery piece makes the complete group read "3 of 3
    // pieces" too, so the two halves keep the same form.
    const bool all = check.piecesMatched == check.piecesListed && check.recoveryMatched == check.recoveryListed;
    const auto part = [all](int matched, int listed, const char* one, const char* many) {
        // The noun follows the listed count, not the matched one: 0 of 1 gives "0 of 1 piece".
        return all ? Counted(listed, one, many) : std::to_string(matched) + " of " + Counted(listed, one, many);
    };
    const std::string matching = !check.checksumUsable ? " are at hand"
                                 : all && check.piecesListed + check.recoveryListed == 1
                                     ? " matches " + check.checksumName
                                     : " match " + check.checksumName;
    return part(check.piecesMatched, check.piecesListed, "piece", "pieces") + " and "
           + part(check.recoveryMatched, check.recoveryListed, "recovery piece", "recovery pieces") + matching;
}

}  // namespace

// The check of a set: the count of matching pieces on the status line, each problem a reason,
// and of a set with recovery pieces whether it can be rebuilt.
ModKestrovane::Outcome ReportedCheck(const ModKestrovane::SetCheck& check, const std::string& path, StatusLabel& label)
{
    std::string reasons;
    for (const std::string& problem : check.problems)
        reasons += (reasons.empty() ? "" : "\n") + problem;
    // Returns before any label text is set, since counts from a partial check would mislead. The
    // second flag marks the outcome as cancelled, which lets RunOnDiskettes answer 128 plus the
    // signal.
    if (check.stopped)
        return {false, true, reasons};  // what was found before the stop, and the stop
    const std::string checksumName = ModKestrovane::ChecksumFileName(ModKestrovane::FileNameFromPath(path));
    // Set ahead of the matched test so that good and bad sets both get the combined count; the
    // later label texts are skipped when there is recovery.
    if (check.hasRecovery)
        label.SetText(RecoveryCount(check));
    if (check.matched) {
        if (!check.hasRecovery)
            label.SetText(std::to_string(check.piecesMatched)
                          + (check.piecesMatched == 1 ? " piece matches " : " pieces match ") + checksumName);
        return {true, false, ""};
    }
    // With nothing listed the label stays as it was, rather than saying "0 of 0 pieces".
    if (check.piecesListed > 0 && !check.hasRecovery)
        label.SetText(std::to_string(check.piecesMatched) + " of " + std::to_string(check.piecesListed)
                      + " pieces match " + checksumName);
    if (!check.verdict.empty())
        reasons += "\n" + check.verdict;
    return {false, false, reasons};
}

namespace {

// The unnamed parameters are there only to fit the signature of Command::run.
ModKestrovane::Outcome Verify(const std::string& path, const CommandOptions&, StatusLabel& label, MessageBoxService&,
                              ProgressObserver*)
{
    return ReportedCheck(ModKestrovane::VerifySet(path), path, label);
}

// Static storage keeps the pointers and spans handed out below valid for the whole run.
constexpr std::array CommandTable{
    Command{"split",
            [](const std::string& path, const CommandOptions& options, StatusLabel& label, MessageBoxService& boxes,
               ProgressObserver* progress) {
                return ModKestrovane::SplitIntoPieces(path, label, boxes, progress, options.recoveryPieces);
            },
            true, false,
            [](const std::string& path, const std::string&, const CommandOptions& options) {
                return SplitResultLine(path, options.recoveryPieces);
            }},
    Command{"join",
            [](const std::string& path, const CommandOptions&, StatusLabel& label, MessageBoxService& boxes,
               ProgressObserver* progress) { return ModKestrovane::JoinPieces(path, label, boxes, progress); },
            false, false,
            [](const std::string& path, const std::string& given, const CommandOptions&) {
                return JoinResultLine(path, given);
            }},
    Command{"verify", Verify, false, true},
    Command{"repair",
            [](const std::string& path, const CommandOptions&, StatusLabel& label, MessageBoxService&,
               ProgressObserver*) { return ModKestrovane::RepairSet(path, label); },
            false, true},
};

}  // namespace

std::span<const Command> Commands()
{
    return CommandTable;
}

const Command* FindCommand(std::string_view name)
{
    // The match is exact and case-sensitive.
    const auto found = std::find_if(CommandTable.begin(), CommandTable.end(),
                                    [name](const Command& command) { return command.name == name; });
    return found == CommandTable.end() ? nullptr : &*found;
}

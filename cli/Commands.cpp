#include "Commands.h"

#include <algorithm>
#include <array>

#include "ModKestrovane.h"
#include "ResultLines.h"

// The check of a set: the count of matching pieces on the status line, each problem a reason.
ModKestrovane::Outcome ReportedCheck(const ModKestrovane::SetCheck& check, const std::string& path, StatusLabel& label)
{
    std::string reasons;
    for (const std::string& problem : check.problems)
        reasons += (reasons.empty() ? "" : "\n") + problem;
    if (check.stopped)
        return {false, true, reasons};  // what was found before the stop, and the stop
    const std::string checksumName = ModKestrovane::ChecksumFileName(ModKestrovane::FileNameFromPath(path));
    if (check.matched) {
        label.SetText(std::to_string(check.piecesMatched) + (check.piecesMatched == 1 ? " piece matches " : " pieces match ")
                      + checksumName);
        return {true, false, ""};
    }
    if (check.piecesListed > 0)
        label.SetText(std::to_string(check.piecesMatched) + " of " + std::to_string(check.piecesListed)
                      + " pieces match " + checksumName);
    return {false, false, reasons};
}

namespace {

ModKestrovane::Outcome Verify(const std::string& path, StatusLabel& label, MessageBoxService&, ProgressObserver*)
{
    return ReportedCheck(ModKestrovane::VerifySet(path), path, label);
}

constexpr std::array CommandTable{
    Command{"split",
            [](const std::string& path, StatusLabel& label, MessageBoxService& boxes, ProgressObserver* progress) {
                return ModKestrovane::SplitIntoPieces(path, label, boxes, progress);
            },
            true, false, [](const std::string& path, const std::string&) { return SplitResultLine(path); }},
    Command{"join",
            [](const std::string& path, StatusLabel& label, MessageBoxService& boxes, ProgressObserver* progress) {
                return ModKestrovane::JoinPieces(path, label, boxes, progress);
            },
            false, false, JoinResultLine},
    Command{"verify", Verify, false, true},
};

}  // namespace

std::span<const Command> Commands()
{
    return CommandTable;
}

const Command* FindCommand(std::string_view name)
{
    const auto found = std::find_if(CommandTable.begin(), CommandTable.end(),
                                    [name](const Command& command) { return command.name == name; });
    return found == CommandTable.end() ? nullptr : &*found;
}

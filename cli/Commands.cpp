#include "Commands.h"

#include <algorithm>
#include <array>

#include "ModKestrovane.h"

namespace {

constexpr std::array CommandTable{
    Command{"split",
            [](const std::string& path, StatusLabel& label, MessageBoxService& boxes, ProgressObserver* progress) {
                return ModKestrovane::SplitIntoPieces(path, label, boxes, progress);
            },
            true},
    Command{"join",
            [](const std::string& path, StatusLabel& label, MessageBoxService& boxes, ProgressObserver* progress) {
                return ModKestrovane::JoinPieces(path, label, boxes, progress);
            },
            false},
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

#pragma once
// The commands of kestrovane-cli, one entry each in Commands(): a command is its name, what it
// does to one file, and whether it writes pieces. Everything else (reading the options, taking
// the files in turn, the exit status) is the same for all of them, so a new command is a new
// entry and nothing more.

#include <span>
#include <string>
#include <string_view>

#include "ModKestrovane.h"

// What the options ask of every file of a run.
struct CommandOptions {
    int recoveryPieces = 0;  // --recovery=K: the recovery pieces a split writes
};

struct Command {
    std::string_view name;
    // Does the work on one file, given in the engine's path form.
    ModKestrovane::Outcome (*run)(const std::string& enginePath, const CommandOptions& options, StatusLabel& label,
                                  MessageBoxService& messageBoxes, ProgressObserver* progress);
    // A command that writes pieces puts them in the desktop's Kestrovane1 folder, or in
    // DIR/Kestrovane1 with --output-dir DIR.
    bool writesPieces;
    // A command that shows no failure box: the reasons of its outcome, one a line, are printed
    // instead as "kestrovane-cli: <reason>".
    bool printsReasons = false;
    // The line printed under the status when the command is done (ResultLines.h), given the
    // engine path, the FILE as the user gave it and the options; none when null or empty.
    std::string (*resultLine)(const std::string& enginePath, const std::string& given,
                              const CommandOptions& options) = nullptr;
};

std::span<const Command> Commands();

// The command of that name, or nullptr.
const Command* FindCommand(std::string_view name);

// The outcome of a check of a set (verify), of the pieces beside the container or on its
// diskettes: the count of matching pieces on the status line, each problem a reason.
ModKestrovane::Outcome ReportedCheck(const ModKestrovane::SetCheck& check, const std::string& path, StatusLabel& label);

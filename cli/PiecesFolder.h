#pragma once
// Where a split of kestrovane-cli puts its folder Kestrovane1: in DIR of --output-dir, which then
// stands for the desktop, or on the desktop itself. Either must be a folder that exists: a
// machine without a desktop (a server, a container, a new account) gets a message that says so
// and how to name one, before anything is written.

#include <optional>
#include <string>

// Sets up the folder; empty when the split may go ahead, else one line saying what is wrong.
std::string PreparePiecesFolder(const std::optional<std::string>& outputDir);

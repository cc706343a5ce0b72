#pragma once
// The texts kestrovane-cli prints for --help and --version, and the hint after a usage error.
// Every line of them fits an 80-column terminal.

#include <string>

std::string HelpText();
// GNU's form: the program, the package and the version, then the copyright and the licence.
std::string VersionText();
// Follows the one line that says what is wrong with the command line.
inline constexpr const char* TryHelpText = "Try 'kestrovane-cli --help' for more information.\n";

#pragma once
// What kestrovane-cli is asked to do, read from its arguments as GNU tools read theirs: the
// options may stand anywhere (-h/--help, -V/--version, --output-dir DIR or --output-dir=DIR,
// --diskettes PLACE or --diskettes=PLACE, --recovery K or --recovery=K for split, --quiet and
// --status for verify, as sha256sum has them),
// "--" ends them, and what is not an option is the command followed by one or more files.
// It only reads: it neither looks at the files nor runs anything.

#include <optional>
#include <string>
#include <vector>

#include "Commands.h"

struct Request {
    enum class Kind { Help, Version, Run, UsageError };
    Kind kind = Kind::UsageError;
    const Command* command = nullptr;      // for Run
    std::vector<std::string> files;        // for Run: one or more, in the order given
    std::optional<std::string> outputDir;  // --output-dir, as given
    std::optional<std::string> diskettes;  // --diskettes: the drive or folder of the diskettes
    CommandOptions options;                // --recovery=K
    // What verify prints: everything; with --quiet nothing on standard output, only what is
    // wrong on standard error; with --status nothing at all, the exit status alone tells.
    enum class Output { Everything, Problems, Nothing };
    Output output = Output::Everything;
    std::string error;                     // for UsageError: one line, without the program's name
};

// argv[0] is the program; the array is not changed.
Request ReadCommandLine(int argc, char** argv);

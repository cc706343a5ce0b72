#pragma once
// Runs a shell command line and gives what it printed on standard output and its exit status,
// for tests that check a file with a standard tool. POSIX only.

#include <stdio.h>
#include <sys/wait.h>

#include <stdexcept>
#include <string>

struct CommandResult {
    std::string output;
    int exitStatus = -1;  // -1 when it did not exit normally
};

inline CommandResult RunCommand(const std::string& commandLine)
{
    FILE* pipe = ::popen(commandLine.c_str(), "r");
    if (pipe == nullptr)
        throw std::runtime_error("cannot run " + commandLine);
    CommandResult result;
    char buffer[4096];
    std::size_t count;
    while ((count = ::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.output.append(buffer, count);
    const int status = ::pclose(pipe);
    if (status != -1 && WIFEXITED(status))
        result.exitStatus = WEXITSTATUS(status);
    return result;
}

// A path in single quotes for the shell.
inline std::string ShellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

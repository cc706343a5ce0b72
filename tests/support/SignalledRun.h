#pragma once
// Runs a program in a process group of its own with a signal sent to that group at one exact
// call (SignalAtCall.cpp, loaded with LD_PRELOAD), as Ctrl-C at a terminal reaches the job in
// the foreground, and gives how it ended. POSIX only.

#include <optional>
#include <string>
#include <vector>

struct SignalledEnd {
    int exitStatus = -1;  // when it exited
    int signal = 0;       // when a signal ended it
    bool timedOut = false;  // killed for lasting too long
    std::string out;
    std::string err;
};

struct SignalAt {
    int signal = 0;    // 0: none is sent
    std::string call;  // "open" or "rename"
    std::string pathEnd;  // how the path (for rename, the new name) of the call ends
};

// Runs argv (argv[0] a path) with its output streams in files of scratchFolder, in
// workingFolder when it is not empty, with extra "NAME=value" entries in its environment.
// Its standard input is empty, or with answers given, a pipe that holds them and stays open
// until the program ends, as a person who has typed them and waits. A run that has not ended
// after timeoutSeconds is killed (its group, with SIGKILL).
SignalledEnd RunSignalled(const std::vector<std::string>& argv, const SignalAt& at, const std::string& scratchFolder,
                          const std::vector<std::string>& extraEnvironment = {}, int timeoutSeconds = 120,
                          const std::optional<std::string>& answers = std::nullopt);

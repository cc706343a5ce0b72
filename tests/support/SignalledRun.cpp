/*
 * Builds an environment and argument list, starts the program with posix_spawn as leader of a new
 * process group, polls until it ends or its time is up, then reads its two output files back into
 * the result. The signal itself is sent by the preloaded library inside the child, which learns
 * what to do from environment variables set here. A failed pipe, write or spawn gives a default
 * SignalledEnd: exit status -1, signal 0, not timed out.
 */
#include "SignalledRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <signal.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

extern char** environ;

namespace {

// A file that cannot be opened gives an empty string, not an error.
std::string Slurped(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

SignalledEnd RunSignalled(const std::vector<std::string>& argv, const SignalAt& at, const std::string& scratchFolder,
                          const std::vector<std::string>& extraEnvironment, int timeoutSeconds,
                          const std::optional<std::string>& answers)
{
    std::vector<std::string> environment;
    // Inherited options go in front of this one, so that it has the last word: "detect_leaks=0"
    // becomes "detect_leaks=0:verify_asan_link_order=0". An inherited LD_PRELOAD is dropped.
    std::string sanitizerOptions = "verify_asan_link_order=0";  // the preload comes before the sanitizer
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (std::strncmp(*entry, "ASAN_OPTIONS=", 13) == 0)
            sanitizerOptions = std::string(*entry + 13) + ":" + sanitizerOptions;
        else if (std::strncmp(*entry, "LD_PRELOAD=", 11) != 0)
            environment.emplace_back(*entry);
    }
    environment.push_back("ASAN_OPTIONS=" + sanitizerOptions);
    if (at.signal != 0) {
        environment.push_back(std::string("LD_PRELOAD=") + KESTROVANE_SIGNAL_AT_CALL);
        environment.push_back("KESTROVANE_SIGNAL=" + std::to_string(at.signal));
        environment.push_back("KESTROVANE_SIGNAL_AT=" + at.call + ":" + at.pathEnd);
        // The library stays silent while its own group equals this number, so the signal cannot
        // reach the test.
        environment.push_back("KESTROVANE_SIGNAL_SPARES=" + std::to_string(getpgrp()));
    }
    environment.insert(environment.end(), extraEnvironment.begin(), extraEnvironment.end());
    // Pointers are taken only once the list is complete, since a later push_back could move the
    // strings they point into.
    std::vector<char*> environmentPointers;
    for (std::string& entry : environment)
        environmentPointers.push_back(entry.data());
    environmentPointers.push_back(nullptr);
    std::vector<std::string> arguments = argv;
    std::vector<char*> argumentPointers;
    for (std::string& argument : arguments)
        argumentPointers.push_back(argument.data());
    argumentPointers.push_back(nullptr);

    const std::string out = scratchFolder + "/signalled-stdout";
    const std::string err = scratchFolder + "/signalled-stderr";
    int input[2] = {-1, -1};
    if (answers && pipe2(input, O_CLOEXEC) != 0)
        return SignalledEnd{};
    // Written before the child exists, so nobody reads yet: the answers must fit in the pipe's
    // buffer, or this write blocks. Close-on-exec keeps the child from inheriting the write end;
    // the copy made on descriptor 0 stays open.
    if (answers && write(input[1], answers->data(), answers->size()) != static_cast<ssize_t>(answers->size())) {
        close(input[0]);
        close(input[1]);
        return SignalledEnd{};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (answers)
        posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    else
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A group of its own, as a shell's job, and the signals' own actions, whatever this process
    // does with them for the moment (system() on another thread ignores SIGINT while it waits).
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF);
    // Group 0 means a new group whose id is the child's pid, which kill(-child) below relies on.
    posix_spawnattr_setpgroup(&attributes, 0);
    sigset_t byDefault;
    sigemptyset(&byDefault);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        sigaddset(&byDefault, signal);
    posix_spawnattr_setsigdefault(&attributes, &byDefault);
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, argumentPointers[0], &actions, &attributes, argumentPointers.data(), environmentPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (answers)
        close(input[0]);
    SignalledEnd end;
    if (spawned != 0) {
        if (answers)
            close(input[1]);
        return end;
    }
    int status = 0;
    // One turn is a tenth of a second: 120 seconds allow 1200 turns before the kill. The loop then
    // goes on until waitpid has collected the child, so status is filled in for a killed run too.
    for (int tenths = 0; waitpid(child, &status, WNOHANG) == 0; ++tenths) {
        if (tenths == timeoutSeconds * 10) {
            end.timedOut = true;
            kill(-child, SIGKILL);
        }
        usleep(100000);
    }
    if (answers)
        close(input[1]);  // held open until now: the program never saw its input end
    // Only one of the two applies: a run ended by a signal keeps exit status -1.
    if (WIFEXITED(status))
        end.exitStatus = WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        end.signal = WTERMSIG(status);
    end.out = Slurped(out);
    end.err = Slurped(err);
    return end;
}

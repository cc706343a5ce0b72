// kestrovane-cli's progress line as a person at a terminal sees it, through a pseudo-terminal,
// and its absence where standard error is no terminal.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "HeldFile.h"
#include "TempDesktop.h"
#include "TestFiles.h"

extern char** environ;

namespace {

struct Outcome {
    int status = -1;
    std::string terminal;  // what reached the terminal that standard error is
};

// Runs the program with standard error on a new pseudo-terminal and standard output in a file.
Outcome RunOnTerminal(const std::vector<std::string>& arguments, const std::string& outPath)
{
    int master = -1, slave = -1;
    EXPECT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    std::vector<std::string> args = arguments;
    args.insert(args.begin(), KESTROVANE_CLI);
    std::vector<char*> argv;
    for (auto& argument : args)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, slave, 2);
    posix_spawn_file_actions_addclose(&actions, master);
    pid_t child = -1;
    EXPECT_EQ(posix_spawn(&child, KESTROVANE_CLI, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(slave);

    Outcome outcome;
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(master, buffer, sizeof buffer);
        if (got <= 0)
            break;  // EIO once the program has gone and the terminal has no writer left
        outcome.terminal.append(buffer, static_cast<std::size_t>(got));
    }
    close(master);
    int status = 0;
    waitpid(child, &status, 0);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

TEST(CliProgress, ATerminalSeesOneLineThatIsClearedBeforeTheEnd)
{
    TempDesktop desktop;
    const std::string source = desktop.Root() + "/report.doc";
    WriteHostFile(source, PatternBytes(3000000));

    for (const char* command : {"split", "join"}) {
        SCOPED_TRACE(command);
        const std::string file = std::string(command) == "split" ? source : desktop.OutputFolder() + "/report.doc";
        const Outcome outcome = RunOnTerminal({command, file}, desktop.Root() + "/stdout");

        EXPECT_EQ(outcome.status, 0);
        // The first line is drawn at once, before any piece; rate and time follow once measured.
        EXPECT_EQ(outcome.terminal.rfind("\rpiece 0 of 3, 0.0 of 2.9 MiB", 0), 0u) << outcome.terminal;
        // It ends blanked out, with the cursor back at the start of the line.
        const std::size_t lastReturn = outcome.terminal.rfind('\r', outcome.terminal.size() - 2);
        ASSERT_NE(lastReturn, std::string::npos);
        const std::string clearing = outcome.terminal.substr(lastReturn);
        EXPECT_EQ(clearing.back(), '\r');
        EXPECT_EQ(clearing.find_first_not_of(" \r"), std::string::npos) << outcome.terminal;
    }
    EXPECT_TRUE(ReadHostFile(desktop.OutputFolder() + "/report.doc") == PatternBytes(3000000));
}

TEST(CliProgress, AFailureBoxAfterTheLineHasBeenShownStartsOnALineOfItsOwn)
{
    TempDesktop desktop;
    const std::string source = desktop.Root() + "/report.doc";
    WriteHostFile(source, PatternBytes(3000000));
    ASSERT_EQ(RunOnTerminal({"split", source}, desktop.Root() + "/stdout").status, 0);
    HeldFile holder(desktop.OutputFolder() + "/report.doc Disk 2");  // the second piece cannot be replaced

    const Outcome outcome = RunOnTerminal({"split", source}, desktop.Root() + "/stdout");

    EXPECT_EQ(outcome.status, 1);
    const std::size_t box = outcome.terminal.find("kestrovane-cli: ");
    ASSERT_NE(box, std::string::npos) << outcome.terminal;
    const std::string before = outcome.terminal.substr(0, box);
    EXPECT_EQ(before.rfind("\rpiece 0 of 3", 0), 0u) << outcome.terminal;
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(before.back(), '\r');  // the line was blanked and the cursor brought back first
}

}  // namespace

// kestrovane-cli as a script sees it: its output streams and exit status.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "TempDesktop.h"
#include "TestFiles.h"

extern char** environ;

namespace {

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

std::string Slurp(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class Cli : public ::testing::Test {
protected:
    Outcome Run(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), KESTROVANE_CLI);
        std::vector<char*> argv;
        for (auto& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);

        const std::string out = desktop.Root() + "/stdout";
        const std::string err = desktop.Root() + "/stderr";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t child = 0;
        const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(spawned, 0);
        int status = 0;
        waitpid(child, &status, 0);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(out), Slurp(err)};
    }

    TempDesktop desktop;  // the child inherits XDG_DESKTOP_DIR
};

TEST_F(Cli, SplitPrintsTheSizeReportAndJoinTheSuccessText)
{
    const Bytes content = PatternBytes(3000000);
    const std::string source = desktop.Root() + "/report.doc";
    WriteHostFile(source, content);

    const Outcome split = Run({"split", source});
    EXPECT_EQ(split.status, 0);
    EXPECT_EQ(split.out, "The length of the selcted file is 3000000 bytes\n This will require 2.06 Disks\n");
    EXPECT_EQ(split.err, "");
    const std::string output = desktop.OutputFolder() + "/report.doc";
    EXPECT_EQ(std::filesystem::file_size(output), 0u);
    EXPECT_EQ(std::filesystem::file_size(output + " Disk 3"), 84712u);

    const Outcome join = Run({"join", output});
    EXPECT_EQ(join.status, 0);
    EXPECT_EQ(join.out, "The Files have been successfully joined\n");
    EXPECT_TRUE(ReadHostFile(output) == content);
}

TEST_F(Cli, AFailureGoesToStandardErrorAsTitleAndPromptWithStatusOne)
{
    const Outcome split = Run({"split", desktop.Root() + "/missing"});
    EXPECT_EQ(split.status, 1);
    EXPECT_EQ(split.out, "");
    EXPECT_EQ(split.err, "Split Failed: Split Files Failed  or \n You did not choose a file\n");

    const Outcome emptyPath = Run({"join", ""});
    EXPECT_EQ(emptyPath.status, 1);
    EXPECT_EQ(emptyPath.out, "Join Files Failed\n");
    EXPECT_EQ(emptyPath.err, "Join Failed: The file could not be located or \n You did not choose a file\n");

    const Outcome unmappable = Run({"split", desktop.Root() + "/back\\slash"});
    EXPECT_EQ(unmappable.status, 1);
    EXPECT_NE(unmappable.err.find("backslash"), std::string::npos) << unmappable.err;
}

TEST_F(Cli, UsageErrorsExitWithTwoAndHelpWithZero)
{
    for (const auto& arguments : std::vector<std::vector<std::string>>{{}, {"split"}, {"cut", "x"}, {"split", "a", "b"}}) {
        const Outcome wrong = Run(arguments);
        EXPECT_EQ(wrong.status, 2);
        EXPECT_NE(wrong.err.find("Usage: kestrovane-cli split FILE"), std::string::npos);
    }
    const Outcome help = Run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: kestrovane-cli split FILE"), std::string::npos);
}

}  // namespace

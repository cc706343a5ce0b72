// kestrovane-cli as a script sees it: its output streams and exit status.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

// Where the program runs: its current folder and where its output streams go (a file that the
// outcome reads back, unless another path such as /dev/full is given).
struct Setting {
    int folder = -1;  // an open folder to run in; the test's own current folder if -1
    std::string out;
    std::string err;
};

class Cli : public ::testing::Test {
protected:
    Outcome Run(std::vector<std::string> arguments, const Setting& setting = {})
    {
        arguments.insert(arguments.begin(), KESTROVANE_CLI);
        std::vector<char*> argv;
        for (auto& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);

        const std::string out = setting.out.empty() ? desktop.Root() + "/stdout" : setting.out;
        const std::string err = setting.err.empty() ? desktop.Root() + "/stderr" : setting.err;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (setting.folder >= 0)
            posix_spawn_file_actions_addfchdir_np(&actions, setting.folder);
        pid_t child = 0;
        const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(spawned, 0);
        int status = 0;
        waitpid(child, &status, 0);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, setting.out.empty() ? Slurp(out) : "",
                setting.err.empty() ? Slurp(err) : ""};
    }

    // The bytes of the pieces of a split, joined in number order.
    Bytes PiecesOf(const std::string& name) const
    {
        Bytes joined;
        for (int disk = 1; HostFileExists(desktop.OutputFolder() + "/" + name + " Disk " + std::to_string(disk)); ++disk) {
            const Bytes piece = ReadHostFile(desktop.OutputFolder() + "/" + name + " Disk " + std::to_string(disk));
            joined.insert(joined.end(), piece.begin(), piece.end());
        }
        return joined;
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

TEST_F(Cli, AFailureGoesToStandardErrorAsTitleAndPromptThenTheReasonWithStatusOne)
{
    const Outcome split = Run({"split", desktop.Root() + "/missing"});
    EXPECT_EQ(split.status, 1);
    EXPECT_EQ(split.out, "");
    EXPECT_EQ(split.err, "Split Failed: Split Files Failed  or \n You did not choose a file\n"
                         "kestrovane-cli: missing: No such file or directory\n");

    const Outcome emptyPath = Run({"join", ""});
    EXPECT_EQ(emptyPath.status, 1);
    EXPECT_EQ(emptyPath.out, "Join Files Failed\n");
    EXPECT_EQ(emptyPath.err, "Join Failed: The file could not be located or \n You did not choose a file\n"
                             "kestrovane-cli: no file was chosen\n");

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

// An open folder for the program to run in, closed with the object.
class OpenFolder {
public:
    explicit OpenFolder(const std::string& path) : m_fd(open(path.c_str(), O_RDONLY | O_DIRECTORY)) {}
    ~OpenFolder()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;
    int Fd() const { return m_fd; }

private:
    int m_fd;
};

TEST_F(Cli, ARelativePathInADeletedCurrentFolderFailsWithOneLineNamingIt)
{
    const std::string gone = desktop.Root() + "/gone";
    ASSERT_EQ(mkdir(gone.c_str(), 0700), 0);
    const OpenFolder folder(gone);
    ASSERT_GE(folder.Fd(), 0);
    ASSERT_EQ(rmdir(gone.c_str()), 0);

    for (const char* command : {"split", "join"}) {
        const Outcome outcome = Run({command, "x"}, {folder.Fd(), "", ""});
        EXPECT_EQ(outcome.status, 1) << command;
        EXPECT_EQ(outcome.out, "") << command;
        EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
        EXPECT_EQ(outcome.err.rfind("kestrovane-cli: ", 0), 0u) << outcome.err;
        EXPECT_NE(outcome.err.find("\"x\""), std::string::npos) << outcome.err;
    }
}

// root/lnk links to the folder root/real/sub; "lnk/../f" is root/real/f for the kernel, though
// it reads as root/f. root/alias links to the file root/real/f.
TEST_F(Cli, ThePathIsResolvedAsTheSystemOpensItAndALinkedFileKeepsItsName)
{
    const std::string root = desktop.Root();
    std::filesystem::create_directories(root + "/real/sub");
    const Bytes opened = PatternBytes(1500000, 7);
    WriteHostFile(root + "/real/f", opened);
    WriteHostFile(root + "/f", PatternBytes(1500000, 8));
    std::filesystem::create_directory_symlink("real/sub", root + "/lnk");
    std::filesystem::create_symlink("real/f", root + "/alias");
    const OpenFolder folder(root);
    ASSERT_GE(folder.Fd(), 0);

    const Outcome throughLink = Run({"split", "lnk/../f"}, {folder.Fd(), "", ""});
    EXPECT_EQ(throughLink.status, 0) << throughLink.err;
    EXPECT_TRUE(PiecesOf("f") == opened);

    const Outcome alias = Run({"split", "alias"}, {folder.Fd(), "", ""});
    EXPECT_EQ(alias.status, 0) << alias.err;
    EXPECT_TRUE(HostFileExists(desktop.OutputFolder() + "/alias"));
    EXPECT_TRUE(PiecesOf("alias") == opened);
}

// Output that cannot be written: the command still runs, and the status says it failed.
struct LostOutput {
    const char* name;
    std::vector<std::string> arguments;  // {S}: a file to split
    bool outLost;                        // else standard error is lost
    int status;
    const char* errHas;                  // on standard error, when it is not lost
};

TEST_F(Cli, OutputThatCannotBeWrittenMakesTheStatusOne)
{
    if (access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full";
    const std::string source = desktop.Root() + "/report.doc";
    WriteHostFile(source, PatternBytes(2000));
    const LostOutput cases[] = {
        {"the size report", {"split", "{S}"}, true, 1, "kestrovane-cli: cannot write to standard output: No space left on device\n"},
        {"the help", {"--help"}, true, 1, "kestrovane-cli: cannot write to standard output: No space left on device\n"},
        {"the usage", {"cut"}, false, 1, nullptr},
        {"the failure report", {"split", "{S}.missing"}, false, 1, nullptr},
        {"nothing written to standard error", {"split", "{S}"}, false, 0, nullptr},
    };
    for (const LostOutput& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments = c.arguments;
        for (std::string& argument : arguments) {
            if (argument.rfind("{S}", 0) == 0)
                argument = source + argument.substr(3);
        }
        const Outcome outcome = Run(arguments, {-1, c.outLost ? "/dev/full" : "", c.outLost ? "" : "/dev/full"});
        EXPECT_EQ(outcome.status, c.status);
        if (c.errHas != nullptr) {
            EXPECT_EQ(outcome.err, c.errHas);
        }
    }
    // The split itself went through while its report was lost.
    EXPECT_TRUE(PiecesOf("report.doc") == PatternBytes(2000));
}

}  // namespace

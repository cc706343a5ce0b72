// kestrovane-cli as a script sees it: its output streams and exit status.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "CliFixture.h"

namespace {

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
                         "kestrovane-cli: " + desktop.Root() + "/missing: No such file or directory\n");

    const Outcome emptyPath = Run({"join", ""});
    EXPECT_EQ(emptyPath.status, 1);
    EXPECT_EQ(emptyPath.out, "Join Files Failed\n");
    EXPECT_EQ(emptyPath.err, "Join Failed: The file could not be located or \n You did not choose a file\n"
                             "kestrovane-cli: no file was chosen\n");
}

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
        EXPECT_EQ(outcome.err, "kestrovane-cli: x: No such file or directory\n");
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

// kestrovane-cli as a script sees it: its output streams and exit status.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "CliFixture.h"

namespace {

TEST_F(Cli, SplitPrintsTheSizeReportAndJoinTheSuccessTextEachWithItsResult)
{
    const Bytes content = PatternBytes(3000000);
    const std::string source = desktop.Root() + "/report.doc";
    WriteHostFile(source, content);

    const Outcome split = Run({"split", source});
    EXPECT_EQ(split.status, 0);
    EXPECT_EQ(split.out, "The length of the selcted file is 3000000 bytes\n This will require 2.06 Disks\n"
                         "3 diskettes in " + desktop.OutputFolder() + ": copy report.doc Disk n onto diskette n,"
                         " report.doc and report.doc.sha256 onto the last\n");
    EXPECT_EQ(split.err, "");
    const std::string output = desktop.OutputFolder() + "/report.doc";
    EXPECT_EQ(std::filesystem::file_size(output), 0u);
    EXPECT_EQ(std::filesystem::file_size(output + " Disk 3"), 84712u);

    const Outcome join = Run({"join", output});
    EXPECT_EQ(join.status, 0);
    EXPECT_EQ(join.out, "The Files have been successfully joined\n" + output + " filled: 3000000 bytes from 3 pieces\n");
    EXPECT_TRUE(ReadHostFile(output) == content);
}

// Where a split's set went and which file goes on which diskette, for each shape of a set: one
// piece or more, the checksum file beside the last piece or on a diskette of its own; a folder
// under the home folder is written from "~".
TEST_F(Cli, TheResultLineOfASplitSaysHowManyDiskettesAndWhatGoesOnEach)
{
    struct Shape {
        std::size_t length;
        std::string line;
        int recoveryPieces = 0;
    };
    const std::vector<Shape> shapes = {
        {100, "1 diskette in ~/Desktop/Kestrovane1: copy f.doc Disk 1, f.doc and f.doc.sha256 onto it"},
        {1457500, "2 diskettes in ~/Desktop/Kestrovane1: copy f.doc Disk 1, f.doc onto it and f.doc.sha256 onto diskette 2"},
        {3000000, "3 diskettes in ~/Desktop/Kestrovane1: copy f.doc Disk n onto diskette n, f.doc and f.doc.sha256"
                  " onto the last"},
        {2 * 1457644, "3 diskettes in ~/Desktop/Kestrovane1: copy f.doc Disk n onto diskette n, f.doc onto diskette 2"
                      " and f.doc.sha256 onto diskette 3"},
        // The checksum file that lists a recovery piece no longer fits in the one cluster the
        // last piece leaves free: it goes alone, and the recovery piece after it.
        {2846 * 512, "3 diskettes in ~/Desktop/Kestrovane1: copy f.doc Disk 1, f.doc onto it and f.doc.sha256 onto "
                     "diskette 2, and f.doc Recovery j of 1 for 1457152 bytes onto diskette 2 + j", 1},
    };
    const char* home = std::getenv("HOME");
    const std::string oldHome = home == nullptr ? "" : home;
    ASSERT_EQ(setenv("HOME", desktop.Root().c_str(), 1), 0);  // the desktop is ~/Desktop
    for (const Shape& shape : shapes) {
        WriteHostFile(desktop.Root() + "/f.doc", PatternBytes(shape.length));
        const Outcome split = shape.recoveryPieces == 0
                                  ? Run({"split", desktop.Root() + "/f.doc"})
                                  : Run({"split", "--recovery=" + std::to_string(shape.recoveryPieces), desktop.Root() + "/f.doc"});
        EXPECT_EQ(split.status, 0) << split.err;
        ASSERT_GE(split.out.size(), 2u);
        EXPECT_EQ(split.out.substr(split.out.rfind('\n', split.out.size() - 2) + 1), shape.line + "\n") << split.out;
    }
    if (home == nullptr)
        unsetenv("HOME");
    else
        setenv("HOME", oldHome.c_str(), 1);
}

// The window's box texts ("Join Failed: The file could not be located or ...") are the window's:
// the command line says what went wrong, on one line, and the status text stays on standard output.
TEST_F(Cli, AFailureIsOneLineOnStandardErrorNamingTheFileWithStatusOne)
{
    const Outcome split = Run({"split", desktop.Root() + "/missing"});
    EXPECT_EQ(split.status, 1);
    EXPECT_EQ(split.out, "");
    EXPECT_EQ(split.err, "kestrovane-cli: " + desktop.Root() + "/missing: No such file or directory\n");

    const Outcome emptyPath = Run({"join", ""});
    EXPECT_EQ(emptyPath.status, 1);
    EXPECT_EQ(emptyPath.out, "Join Files Failed\n");
    EXPECT_EQ(emptyPath.err, "kestrovane-cli: no file was chosen\n");

    // A damaged piece is no fault of the user's: the reason alone, naming the piece.
    const std::string source = desktop.Root() + "/report.doc";
    WriteHostFile(source, PatternBytes(3000000));
    ASSERT_EQ(Run({"split", source}).status, 0);
    const std::string output = desktop.OutputFolder() + "/report.doc";
    WriteHostFile(output + " Disk 2", PatternBytes(1457644, 9));
    const Outcome damaged = Run({"join", output});
    EXPECT_EQ(damaged.status, 1);
    EXPECT_EQ(damaged.out, "Join Files Failed\n");
    EXPECT_EQ(damaged.err, "kestrovane-cli: report.doc Disk 2 does not match report.doc.sha256\n");
}

// A set whose last piece fills a diskette, without its checksum file, joins with a warning on
// standard error; with the checksum file, which tells it is the last, it joins with none.
TEST_F(Cli, AFullLastPieceWithoutTheChecksumFileJoinsWithAWarning)
{
    const Bytes content = PatternBytes(2 * 1457644);
    const std::string source = desktop.Root() + "/full.bin";
    WriteHostFile(source, content);
    ASSERT_EQ(Run({"split", source}).status, 0);
    const std::string output = desktop.OutputFolder() + "/full.bin";

    const Outcome checked = Run({"join", output});
    EXPECT_EQ(checked.status, 0);
    EXPECT_EQ(checked.err, "");

    WriteHostFile(output, {});
    std::filesystem::remove(output + ".sha256");
    const Outcome unchecked = Run({"join", output});
    EXPECT_EQ(unchecked.status, 0);
    EXPECT_EQ(unchecked.out.rfind("The Files have been successfully joined\n", 0), 0u) << unchecked.out;
    EXPECT_EQ(unchecked.err, "kestrovane-cli: warning: full.bin Disk 2 fills a whole diskette and no full.bin.sha256"
                             " tells that it is the last: later diskettes may not have been copied\n");
    EXPECT_TRUE(ReadHostFile(output) == content);
}

TEST_F(Cli, ARelativePathInADeletedCurrentFolderFailsWithOneLineNamingIt)
{
    const std::string gone = desktop.Root() + "/gone";
    ASSERT_EQ(mkdir(gone.c_str(), 0700), 0);
    // Opened before the rmdir, because the descriptor stays usable after the name is gone and the
    // commands below can still be started in the folder.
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
    // The two files named f have equal length but different patterns, so only the content tells
    // which one was split. At 1500000 bytes each needs a second piece.
    const Bytes opened = PatternBytes(1500000, 7);
    WriteHostFile(root + "/real/f", opened);
    WriteHostFile(root + "/f", PatternBytes(1500000, 8));
    // A relative link target is looked up from the link's own folder, so lnk leads to
    // root/real/sub and lnk/.. to root/real.
    std::filesystem::create_directory_symlink("real/sub", root + "/lnk");
    std::filesystem::create_symlink("real/f", root + "/alias");
    const OpenFolder folder(root);
    ASSERT_GE(folder.Fd(), 0);

    const Outcome throughLink = Run({"split", "lnk/../f"}, {folder.Fd(), "", ""});
    EXPECT_EQ(throughLink.status, 0) << throughLink.err;
    EXPECT_TRUE(PiecesOf("f") == opened);

    const Outcome alias = Run({"split", "alias"}, {folder.Fd(), "", ""});
    EXPECT_EQ(alias.status, 0) << alias.err;
    // The set is named after the link, alias, while its bytes come from the file f behind it.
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
    // Linux's /dev/full opens normally but fails each write with "No space left on device".
    if (access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full";
    const std::string source = desktop.Root() + "/report.doc";
    WriteHostFile(source, PatternBytes(2000));
    // The last case writes nothing to the full device, so its status stays 0: an unwritable stream
    // counts only once something is written to it.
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
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test. "{S}.missing" becomes the source path followed by ".missing", a file that does
            // not exist.
            if (argument.rfind("{S}", 0) == 0)
                argument = source + argument.substr(3);
        }
        // Exactly one of the two streams goes to /dev/full in each case.
        const Outcome outcome = Run(arguments, {-1, c.outLost ? "/dev/full" : "", c.outLost ? "" : "/dev/full"});
        EXPECT_EQ(outcome.status, c.status);
        // A null here marks a case whose standard error is lost or not compared; comparing a
        // string with a null pointer would be undefined.
        if (c.errHas != nullptr) {
            EXPECT_EQ(outcome.err, c.errHas);
        }
    }
    // The split itself went through while its report was lost.
    EXPECT_TRUE(PiecesOf("report.doc") == PatternBytes(2000));
}

}  // namespace

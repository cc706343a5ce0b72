// The diskettes a split names are the diskettes it fills: every diskette's files copied with
// mtools onto a fresh FAT12 image of a 1.44 MB diskette fit, and the count of images is what the
// program said (a piece a diskette, and one more where it notes that the checksum file needs it).
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "CliFixture.h"
#include "ModKestrovane.h"
#include "RunCommand.h"
#include "SmallDisk.h"

namespace {

constexpr std::int64_t Full = ModKestrovane::PieceCapacity;
constexpr std::int64_t Cluster = 512;

// mkfs.fat lives in /sbin, which a user's PATH may leave out.
const std::string ToolPath = "PATH=\"$PATH:/sbin:/usr/sbin\" ";

bool HaveTools()
{
    return RunCommand(ToolPath + "command -v mkfs.fat >/dev/null && command -v mcopy >/dev/null").exitStatus == 0;
}

// A fresh image of a 1.44 MB diskette.
std::string NewImage(const std::string& path)
{
    std::filesystem::remove(path);
    const CommandResult made = RunCommand(ToolPath + "mkfs.fat -C -F 12 " + ShellQuoted(path) + " 1440 2>&1");
    EXPECT_EQ(made.exitStatus, 0) << made.output;
    return path;
}

// Copies a file onto the image under its own name; false with mtools' words when it does not fit.
bool CopyOnto(const std::string& image, const std::string& file, std::string& why)
{
    const CommandResult copied = RunCommand("mcopy -i " + ShellQuoted(image) + " " + ShellQuoted(file) + " ::"
                                            + ShellQuoted(std::filesystem::path(file).filename().string()) + " 2>&1");
    why = copied.output;
    return copied.exitStatus == 0;
}

struct Layout {
    std::int64_t length;
    std::vector<std::int64_t> pieces;  // their lengths, as the split must cut them
    bool checksumAlone;                // the note: the checksum file needs one more diskette
};

class DisketteImages : public Cli, public ::testing::WithParamInterface<Layout> {};

TEST_P(DisketteImages, HoldEachDisketteOfTheSetAndAsManyAsTheProgramSaid)
{
    if (!HaveTools())
        GTEST_SKIP() << "mkfs.fat and mcopy (dosfstools, mtools) are not installed";
    const Layout& layout = GetParam();
    const std::string source = desktop.Root() + "/report.doc";
    WriteHostFile(source, PatternBytes(static_cast<std::size_t>(layout.length)));
    const std::string output = desktop.Root() + "/out";
    std::filesystem::create_directory(output);

    const Outcome split = Run({"--output-dir", output, "split", source});
    ASSERT_EQ(split.status, 0) << split.err;
    const std::string note = "kestrovane-cli: note: report.doc.sha256 needs one more diskette\n";
    EXPECT_EQ(split.err, layout.checksumAlone ? note : "");
    const bool noted = split.err.find(note) != std::string::npos;

    const std::string set = output + "/Kestrovane1/report.doc";
    std::vector<std::int64_t> pieces;
    for (int n = 1; HostFileExists(set + " Disk " + std::to_string(n)); ++n)
        pieces.push_back(static_cast<std::int64_t>(std::filesystem::file_size(set + " Disk " + std::to_string(n))));
    ASSERT_EQ(pieces, layout.pieces);

    // What the program said: a diskette for each piece, and one more when it noted so.
    const std::size_t said = pieces.size() + (noted ? 1 : 0);
    std::vector<std::vector<std::string>> diskettes;
    for (std::size_t n = 1; n <= pieces.size(); ++n)
        diskettes.push_back({set + " Disk " + std::to_string(n)});
    diskettes.back().push_back(set);  // the marker file travels on the last piece's diskette
    if (noted)
        diskettes.push_back({set + ".sha256"});
    else
        diskettes.back().push_back(set + ".sha256");
    ASSERT_EQ(diskettes.size(), said);

    std::string why;
    for (std::size_t d = 0; d < diskettes.size(); ++d) {
        const std::string image = NewImage(desktop.Root() + "/diskette.img");
        for (const std::string& file : diskettes[d])
            EXPECT_TRUE(CopyOnto(image, file, why)) << "diskette " << d + 1 << ": " << file << ": " << why;
    }
    // And the extra diskette is needed: the checksum file does not fit beside the last piece.
    if (noted) {
        const std::string image = NewImage(desktop.Root() + "/diskette.img");
        ASSERT_TRUE(CopyOnto(image, set + " Disk " + std::to_string(pieces.size()), why)) << why;
        EXPECT_FALSE(CopyOnto(image, set + ".sha256", why)) << "the checksum file fitted beside the last piece";
    }
}

// A last piece of 2,846 clusters leaves one free for a checksum file of up to 512 bytes; with
// seven pieces the file has 665 bytes and needs two.
INSTANTIATE_TEST_SUITE_P(
    Lengths, DisketteImages,
    ::testing::Values(Layout{1, {1}, false}, Layout{Full, {Full}, true}, Layout{Full + 1, {Full, 1}, false},
                      Layout{Full - 1, {Full - 1}, true}, Layout{2 * Full, {Full, Full}, true},
                      Layout{3 * Full, {Full, Full, Full}, true},
                      Layout{Full + 2846 * Cluster, {Full, 2846 * Cluster}, false},
                      Layout{Full + 2846 * Cluster + 1, {Full, 2846 * Cluster + 1}, true},
                      Layout{6 * Full + 2845 * Cluster, {Full, Full, Full, Full, Full, Full, 2845 * Cluster}, false},
                      Layout{6 * Full + 2845 * Cluster + 1, {Full, Full, Full, Full, Full, Full, 2845 * Cluster + 1},
                             true}),
    [](const ::testing::TestParamInfo<Layout>& param) { return std::to_string(param.param.length) + "Bytes"; });

}  // namespace

namespace {

// A name that Linux takes but a diskette refuses: a warning for each, and the split still done.
TEST_F(Cli, WarnsOfANameAFatDisketteCannotHoldAndSplitsAllTheSame)
{
    const std::string source = desktop.Root() + "/a:b?.doc";
    WriteHostFile(source, PatternBytes(1000));
    const Outcome split = Run({"split", source});
    EXPECT_EQ(split.status, 0);
    EXPECT_EQ(split.out, "The length of the selected file is 1000 bytes\n This will require 1 floppy Disk\n1 diskette in "
                             + desktop.OutputFolder() + ": copy a:b?.doc Disk 1, a:b?.doc and a:b?.doc.sha256 onto it\n");
    EXPECT_EQ(split.err, "kestrovane-cli: warning: a:b?.doc Disk 1: a FAT diskette cannot hold ':' in a name\n"
                         "kestrovane-cli: warning: a:b?.doc Disk 1: a FAT diskette cannot hold '?' in a name\n");
    EXPECT_TRUE(PiecesOf("a:b?.doc") == PatternBytes(1000));
}

}  // namespace

namespace {

// The diskette mode as a script drives it: the answers on standard input, the questions and
// what became of each diskette on standard error.
TEST_F(Cli, DisketteModeAsksOnStandardErrorAndReadsTheAnswersFromStandardInput)
{
    const std::string source = desktop.Root() + "/report.doc";
    WriteHostFile(source, PatternBytes(1000));
    const std::string drive = desktop.Root() + "/floppy";
    std::filesystem::create_directory(drive);
    const SmallDisk diskette(drive, 4 << 20);  // a diskette is a volume mounted there
    if (!diskette.Available())
        GTEST_SKIP() << "no tmpfs can be mounted here (root only)";
    const std::string answers = desktop.Root() + "/answers";
    WriteHostFile(answers, Bytes{'\n'});

    const Outcome split = Run({"split", "--diskettes=" + drive, source}, {.folder = -1, .out = "", .err = "", .in = answers});
    EXPECT_EQ(split.status, 0) << split.err;
    EXPECT_EQ(split.out, "The length of the selected file is 1000 bytes\n This will require 1 floppy Disk\n"
                         "The set of report.doc is on 1 diskette, each read back and checked\n");
    EXPECT_EQ(split.err, "Insert diskette 1 of 1 into " + drive + " and press Enter (q to stop) \n"
                         "Diskette 1 of 1: report.doc Disk 1, report.doc and report.doc.sha256, read back and checked; label it: "
                         "report.doc 1 of 1\n");
    EXPECT_FALSE(std::filesystem::exists(desktop.OutputFolder()));

    const std::string copy = desktop.Root() + "/copy";
    std::filesystem::create_directory(copy);
    const Outcome join = Run({"join", "--diskettes", drive, copy + "/report.doc"}, {.folder = -1, .out = "", .err = "", .in = answers});
    EXPECT_EQ(join.status, 0) << join.err;
    EXPECT_EQ(join.out, "The Files have been successfully joined\n");
    EXPECT_TRUE(ReadHostFile(copy + "/report.doc") == PatternBytes(1000));

    // q stops; no input at all fails at once, after one question.
    WriteHostFile(answers, Bytes{'q', '\n'});
    const Outcome stopped = Run({"split", "--diskettes=" + drive, source}, {.folder = -1, .out = "", .err = "", .in = answers});
    EXPECT_EQ(stopped.status, 1);
    EXPECT_EQ(stopped.err, "Insert diskette 1 of 1 into " + drive + " and press Enter (q to stop) \n"
                           "kestrovane-cli: stopped at diskette 1 of 1\n");
    // The set checked on its diskette, which takes no file beside it.
    const std::string elsewhere = desktop.Root() + "/elsewhere";
    std::filesystem::create_directory(elsewhere);
    WriteHostFile(answers, Bytes{'\n'});
    const Outcome verify = Run({"verify", "--diskettes=" + drive, elsewhere + "/report.doc"},
                               {.folder = -1, .out = "", .err = "", .in = answers});
    EXPECT_EQ(verify.status, 0) << verify.err;
    EXPECT_EQ(verify.out, "1 piece matches report.doc.sha256\n");
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
    // --quiet and --status leave out what a match says; the conversation at the drive goes on.
    const std::string question = "Insert the last diskette of report.doc (the one with report.doc.sha256) into " + drive
                                 + " and press Enter (q to stop) \n";
    for (const char* option : {"--quiet", "--status"}) {
        SCOPED_TRACE(option);
        const Outcome quiet = Run({option, "verify", "--diskettes=" + drive, elsewhere + "/report.doc"},
                                  {.folder = -1, .out = "", .err = "", .in = answers});
        EXPECT_EQ(quiet.status, 0) << quiet.err;
        EXPECT_EQ(quiet.out, "");
        EXPECT_EQ(quiet.err, question + "report.doc Disk 1: read and checked\n");
    }
    // What is wrong: said with --quiet, left to the exit status with --status.
    Bytes spoiled = ReadHostFile(drive + "/report.doc Disk 1");
    spoiled[10] ^= 1;
    WriteHostFile(drive + "/report.doc Disk 1", spoiled);
    const Outcome quietBad = Run({"--quiet", "verify", "--diskettes=" + drive, elsewhere + "/report.doc"},
                                 {.folder = -1, .out = "", .err = "", .in = answers});
    EXPECT_EQ(quietBad.status, 1);
    EXPECT_EQ(quietBad.out, "");
    EXPECT_NE(quietBad.err.find("kestrovane-cli: report.doc Disk 1 does not match report.doc.sha256"), std::string::npos)
        << quietBad.err;
    const Outcome statusBad = Run({"--status", "verify", "--diskettes=" + drive, elsewhere + "/report.doc"},
                                  {.folder = -1, .out = "", .err = "", .in = answers});
    EXPECT_EQ(statusBad.status, 1);
    EXPECT_EQ(statusBad.out, "");
    EXPECT_EQ(statusBad.err.find("kestrovane-cli:"), std::string::npos) << statusBad.err;
    spoiled[10] ^= 1;
    WriteHostFile(drive + "/report.doc Disk 1", spoiled);
    const Outcome unanswered = Run({"join", "--diskettes=" + drive, copy + "/report.doc"});
    EXPECT_EQ(unanswered.status, 1);
    EXPECT_EQ(unanswered.err, "Insert the last diskette of report.doc (the one with report.doc.sha256) into "
                                  + drive + " and press Enter (q to stop) \n"
                              "kestrovane-cli: no answer on standard input: the diskette mode asks for every diskette, "
                              "and needs someone to answer\n");
}

// --recovery=K goes with --diskettes for a split: the recovery diskettes are counted from the
// first question, and what they hold joins from a folder with a piece lost. A set that K cannot
// cover fails before any question; --recovery still goes with no other command.
TEST_F(Cli, DisketteModeSplitsWithRecoveryPiecesOntoRecoveryDiskettes)
{
    const std::string source = desktop.Root() + "/report.doc";
    WriteHostFile(source, PatternBytes(1000));
    const std::string drive = desktop.Root() + "/floppy";
    std::filesystem::create_directory(drive);
    const SmallDisk diskette(drive, 4 << 20);  // room for both diskettes' files: the person leaves it in
    if (!diskette.Available())
        GTEST_SKIP() << "no tmpfs can be mounted here (root only)";
    const std::string answers = desktop.Root() + "/answers";
    WriteHostFile(answers, Bytes{'\n', '\n'});

    const Outcome split = Run({"--diskettes=" + drive, "--recovery=1", "split", source},
                              {.folder = -1, .out = "", .err = "", .in = answers});
    EXPECT_EQ(split.status, 0) << split.err;
    EXPECT_EQ(split.out, "The length of the selected file is 1000 bytes\n This will require 1 floppy Disk\n"
                         "The set of report.doc is on 2 diskettes, 1 of them a recovery diskette, each read back and "
                         "checked\n");
    const std::string recovery = "report.doc Recovery 1 of 1 for 1000 bytes";
    EXPECT_EQ(split.err, "Insert diskette 1 of 2 into " + drive + " and press Enter (q to stop) \n"
                         "Diskette 1 of 2: report.doc Disk 1, report.doc and report.doc.sha256, read back and checked; "
                         "label it: report.doc 1 of 2\n"
                         "Insert diskette 2 of 2 (recovery diskette 1 of 1) into " + drive + " and press Enter (q to stop) \n"
                         "Diskette 2 of 2 (recovery diskette 1 of 1): " + recovery + ", read back and checked; label it: "
                         "report.doc 2 of 2 (recovery 1 of 1)\n");

    const std::string copy = desktop.Root() + "/copy";
    std::filesystem::create_directory(copy);
    for (const auto& entry : std::filesystem::directory_iterator(drive))
        std::filesystem::copy_file(entry.path(), copy + "/" + entry.path().filename().string());
    std::filesystem::remove(copy + "/report.doc Disk 1");
    const Outcome join = Run({"join", copy + "/report.doc"});
    EXPECT_EQ(join.status, 0) << join.err;
    EXPECT_TRUE(ReadHostFile(copy + "/report.doc") == PatternBytes(1000));

    const Outcome tooMany = Run({"split", "--diskettes=" + drive, "--recovery=256", source},
                                {.folder = -1, .out = "", .err = "", .in = answers});
    EXPECT_EQ(tooMany.status, 1);
    EXPECT_EQ(tooMany.out, "");
    EXPECT_EQ(tooMany.err, "kestrovane-cli: report.doc: a set has at most 255 recovery pieces\n");

    for (const char* command : {"join", "verify"}) {
        const Outcome refused = Run({command, "--diskettes=" + drive, "--recovery=1", copy + "/report.doc"});
        EXPECT_EQ(refused.status, 2);
        EXPECT_EQ(refused.err, "kestrovane-cli: option '--recovery' does not go with '" + std::string(command)
                                   + "'\nTry 'kestrovane-cli --help' for more information.\n");
    }
}

// A person who forgot to mount the diskette: the folder below the drive is no diskette, so
// nothing of the set lands there, on the host's own disk, whatever the answers.
TEST_F(Cli, DisketteModeWritesNothingWhereNoDisketteIsMounted)
{
    const std::string source = desktop.Root() + "/r.doc";
    WriteHostFile(source, PatternBytes(3000000));
    const std::string floppy = desktop.Root() + "/floppy";
    std::filesystem::create_directory(floppy);
    const std::string answers = desktop.Root() + "/answers";
    WriteHostFile(answers, Bytes{'\n', '\n', '\n'});
    const Outcome split = Run({"--diskettes=" + floppy, "split", source}, {.folder = -1, .out = "", .err = "", .in = answers});
    EXPECT_EQ(split.status, 1);
    const std::string refused = "No diskette is mounted at " + floppy + ": mount diskette 1 of 3 there\n";
    const std::string asked = "Insert diskette 1 of 3 into " + floppy + " and press Enter (q to stop) \n";
    EXPECT_EQ(split.err, asked + refused + asked + refused + asked + refused + asked
                             + "kestrovane-cli: no answer on standard input at diskette 1 of 3: the diskette mode asks "
                               "for every diskette, and needs someone to answer\n");
    EXPECT_TRUE(std::filesystem::is_empty(floppy));
}

TEST_F(Cli, DisketteModeTakesOneFileOfASplitOrAJoin)
{
    const struct {
        std::vector<std::string> arguments;
        std::string error;
    } cases[] = {
        {{"split", "--diskettes=/tmp", "x", "y"}, "option '--diskettes' takes one FILE"},
        {{"split", "--diskettes=/tmp", "--output-dir=/tmp", "x"},
         "options '--diskettes' and '--output-dir' do not go together"},
        {{"join", "--diskettes=", "x"}, "option '--diskettes' needs a drive or folder"},
        {{"join", "x", "--diskettes"}, "option '--diskettes' requires an argument"},
    };
    for (const auto& c : cases) {
        const Outcome run = Run(c.arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "kestrovane-cli: " + c.error + "\nTry 'kestrovane-cli --help' for more information.\n");
    }
}

}  // namespace

namespace {

// Ctrl-C while the question waits for its answer: the program stops at once, cleaned up, with
// the status of the signal.
TEST_F(Cli, DisketteModeStopsOnCtrlCWhileItWaitsForTheAnswer)
{
    const std::string source = desktop.Root() + "/report.doc";
    WriteHostFile(source, PatternBytes(1000));
    const std::string drive = desktop.Root() + "/floppy";
    std::filesystem::create_directory(drive);
    int answers[2];
    ASSERT_EQ(pipe(answers), 0);
    const std::string err = desktop.Root() + "/stderr";

    std::vector<std::string> arguments = {KESTROVANE_CLI, "split", "--diskettes=" + drive, source};
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, answers[0], 0);
    posix_spawn_file_actions_addclose(&actions, answers[1]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(answers[0]);
    const int writer = answers[1];  // held open: no answer, and no end of input
    // The question is asked once the program waits for its answer.
    for (int i = 0; i < 500 && Slurp(err).find("(q to stop)") == std::string::npos; ++i)
        usleep(10000);
    ASSERT_NE(Slurp(err).find("(q to stop)"), std::string::npos) << Slurp(err);
    usleep(50000);
    kill(child, SIGINT);
    int status = 0;
    pid_t ended = 0;
    for (int i = 0; i < 1000 && (ended = waitpid(child, &status, WNOHANG)) == 0; ++i)
        usleep(10000);
    if (ended == 0) {  // still waiting for an answer ten seconds on
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        ADD_FAILURE() << "Ctrl-C did not stop the wait for the answer";
    }
    close(writer);
    // Ended by the signal itself, which a shell reports as status 130.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGINT);
    EXPECT_NE(Slurp(err).find("kestrovane-cli: interrupted at diskette 1 of 1\n"), std::string::npos) << Slurp(err);
    EXPECT_TRUE(std::filesystem::is_empty(drive));
}

}  // namespace

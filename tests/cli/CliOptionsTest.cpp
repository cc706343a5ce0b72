// kestrovane-cli's command line as GNU tools have it: usage errors in one line and a hint,
// --help and --version, "--", options among the files, several files in one call, and where
// the pieces of a split go.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>

#include "CliFixture.h"
#include "Commands.h"
#include "RunCommand.h"

namespace {

// Ends with its own line feed, as it closes the expected standard error of a usage error.
constexpr const char* TryHelp = "Try 'kestrovane-cli --help' for more information.\n";

// Builds the whole of standard error for an exact comparison: "missing command" gives the
// program's name, a colon, those words, a line feed and the hint.
std::string UsageError(const std::string& line)
{
    return "kestrovane-cli: " + line + "\n" + TryHelp;
}

// Compared whole, for --version as for its short and abbreviated forms, so a change to the
// program's text has to be made here too.
const std::string VersionText = "kestrovane-cli (Kestrovane) 1.0\n"
                                "Copyright (C) 2026 The Kestrovane developers.\n"
                                "License MIT: <https://opensource.org/license/mit>.\n"
                                "This is free software: you are free to change and redistribute it.\n"
                                "There is NO WARRANTY, to the extent permitted by law.\n";

// One command line and all that it must give back. The name serves only to tell the rows apart in
// a failure message.
struct Answer {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    std::string out;  // the whole of standard output; for --help only its first line
    std::string err;
};

// Starts the program once for each row. The refused command lines all expect status 2 and an empty
// standard output; the files they name are not made here, so the refusal has to come from the
// arguments alone.
TEST_F(Cli, EachCommandLineGetsItsAnswerAndStatus)
{
    // Doubles as the mark of a help row: the loop below compares only the first line of the output
    // where a row's out equals this text.
    const std::string help = "Usage: kestrovane-cli [--output-dir DIR] [--recovery=K] split FILE...\n";
    // Order matters in these rows: "split --help --bogus" gets the help, while "--bogus --help" is
    // refused for its first word.
    const Answer answers[] = {
        {"help", {"--help"}, 0, help, ""},
        {"help, short", {"-h"}, 0, help, ""},
        {"help wins over what follows", {"split", "--help", "--bogus"}, 0, help, ""},
        {"version", {"--version"}, 0, VersionText, ""},
        {"version, short", {"-V"}, 0, VersionText, ""},
        {"version, abbreviated", {"--vers"}, 0, VersionText, ""},
        {"nothing", {}, 2, "", UsageError("missing command")},
        {"no file", {"split"}, 2, "", UsageError("missing FILE after 'split'")},
        {"no file after --", {"join", "--"}, 2, "", UsageError("missing FILE after 'join'")},
        {"unknown command", {"cut", "x"}, 2, "", UsageError("unknown command 'cut'")},
        {"a command after -- is still one", {"--", "cut", "x"}, 2, "", UsageError("unknown command 'cut'")},
        {"unknown long option", {"split", "--bogus", "x"}, 2, "", UsageError("unrecognized option '--bogus'")},
        {"unknown short option", {"join", "-x"}, 2, "", UsageError("invalid option -- 'x'")},
        {"an error before --help", {"--bogus", "--help"}, 2, "", UsageError("unrecognized option '--bogus'")},
        {"option without its argument", {"split", "x", "--output-dir"}, 2, "",
         UsageError("option '--output-dir' requires an argument")},
        {"argument to an option without one", {"--help=all"}, 2, "",
         UsageError("option '--help' doesn't allow an argument")},
        {"--output-dir with join", {"join", "--output-dir", "d", "x"}, 2, "",
         UsageError("option '--output-dir' does not go with 'join'")},
        {"--recovery with join", {"join", "--recovery=1", "x"}, 2, "",
         UsageError("option '--recovery' does not go with 'join'")},
        {"--recovery with repair", {"repair", "--recovery", "1", "x"}, 2, "",
         UsageError("option '--recovery' does not go with 'repair'")},
        {"--recovery of no count", {"split", "--recovery=-1", "x"}, 2, "",
         UsageError("invalid number of recovery pieces: '-1'")},
        {"--recovery of nothing", {"split", "--recovery=", "x"}, 2, "",
         UsageError("invalid number of recovery pieces: ''")},
        {"--recovery without its argument", {"split", "x", "--recovery"}, 2, "",
         UsageError("option '--recovery' requires an argument")},
        {"--quiet with split", {"split", "--quiet", "x"}, 2, "", UsageError("option '--quiet' does not go with 'split'")},
        {"--status with join", {"--status", "join", "x"}, 2, "", UsageError("option '--status' does not go with 'join'")},
    };
    for (const Answer& answer : answers) {
        // The rows share the same checks, so without the name a failure would not tell which
        // command line it belongs to.
        SCOPED_TRACE(answer.name);
        const Outcome outcome = Run(answer.arguments);
        EXPECT_EQ(outcome.status, answer.status);
        // The cut keeps the line feed. Output with no line feed at all makes find give npos, and
        // npos + 1 wraps to 0: the cut is then empty and the comparison fails, as it should.
        EXPECT_EQ(answer.out == help ? outcome.out.substr(0, outcome.out.find('\n') + 1) : outcome.out, answer.out);
        EXPECT_EQ(outcome.err, answer.err);
    }
}

// Ties the help to the program's own table of commands, so that a command added there without a
// line in the help fails here.
TEST_F(Cli, TheHelpFitsEightyColumnsAndNamesEveryCommand)
{
    const Outcome help = Run({"--help"});
    ASSERT_EQ(help.status, 0);
    std::istringstream lines(help.out);
    // getline drops the line feed, so 80 is the length of the text alone. It counts bytes, which
    // equal columns as long as the help is plain ASCII.
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(line.size(), 80u) << line;
    // The text searched for starts with a line feed and two spaces and ends with two spaces, so a
    // command's name in the middle of a sentence does not count as its entry.
    for (const Command& command : Commands())
        EXPECT_NE(help.out.find("\n  " + std::string(command.name) + " FILE...  "), std::string::npos) << command.name;
    EXPECT_NE(help.out.find("--output-dir=DIR"), std::string::npos);
    EXPECT_NE(help.out.find("--recovery=K"), std::string::npos);
}

// A file whose name begins with '-' is reached after "--", without "./".
TEST_F(Cli, DoubleDashEndsTheOptions)
{
    // More than the 1500000 bytes that take two diskettes in the next test, so the split and the
    // join both handle several pieces.
    const Bytes content = PatternBytes(1600000, 3);
    WriteHostFile(desktop.Root() + "/-x", content);
    const OpenFolder folder(desktop.Root());
    // A failed open gives -1, which Run takes as "stay in the test's own current folder"; "-x"
    // would then be looked for in the wrong place.
    ASSERT_GE(folder.Fd(), 0);

    // The name must stay bare, as a path in front of it would hide the leading '-'. The two empty
    // strings let Run catch both output streams in files of its own.
    const Outcome split = Run({"split", "--", "-x"}, {folder.Fd(), "", ""});
    EXPECT_EQ(split.status, 0) << split.err;
    EXPECT_TRUE(PiecesOf("-x") == content);

    // Opened only after the split, which is what makes this folder.
    const OpenFolder output(desktop.OutputFolder());
    // Here "--" stands before the command, so both "join" and "-x" come after the end of the
    // options.
    const Outcome join = Run({"--", "join", "-x"}, {output.Fd(), "", ""});
    EXPECT_EQ(join.status, 0) << join.err;
    EXPECT_TRUE(ReadHostFile(desktop.OutputFolder() + "/-x") == content);
}

// Two good files show the output for one file after another; a missing one between them then shows
// that a failure neither stops the run nor is forgotten in the status.
TEST_F(Cli, SeveralFilesAreDoneInTurnAndAnyFailureMakesTheStatusOne)
{
    // One file takes two diskettes and the other takes one, so both the plural and the singular
    // wording are compared.
    const Bytes first = PatternBytes(1500000, 1);
    const Bytes second = PatternBytes(2000, 2);
    WriteHostFile(desktop.Root() + "/a.iso", first);
    WriteHostFile(desktop.Root() + "/b.iso", second);

    const Outcome split = Run({"split", desktop.Root() + "/a.iso", desktop.Root() + "/b.iso"});
    EXPECT_EQ(split.status, 0) << split.err;
    // With several files, each report starts with a "==>" line naming its file. A started diskette
    // counts whole: 1.03 becomes 2 diskettes.
    EXPECT_EQ(split.out, "==> " + desktop.Root() + "/a.iso <==\n"
                         "The length of the selcted file is 1500000 bytes\n This will require 1.03 Disks\n"
                         "2 diskettes in " + desktop.OutputFolder() + ": copy a.iso Disk n onto diskette n, a.iso and a.iso.sha256 onto the last\n"
                         "==> " + desktop.Root() + "/b.iso <==\n"
                         "The length of the selected file is 2000 bytes\n This will require 1 floppy Disk\n"
                         "1 diskette in " + desktop.OutputFolder() + ": copy b.iso Disk 1, b.iso and b.iso.sha256 onto it\n");
    // The two contents come from different pattern numbers, so pieces written under the wrong name
    // would show.
    EXPECT_TRUE(PiecesOf("a.iso") == first);
    EXPECT_TRUE(PiecesOf("b.iso") == second);

    // The missing one in the middle fails; the ones on either side are still joined.
    const std::string out = desktop.OutputFolder();
    const Outcome join = Run({"join", out + "/a.iso", out + "/missing.iso", out + "/b.iso"});
    EXPECT_EQ(join.status, 1);
    // Standard output says for each file whether it was joined; the reason for the failure goes to
    // standard error, checked below.
    EXPECT_EQ(join.out, "==> " + out + "/a.iso <==\nThe Files have been successfully joined\n"
                        + out + "/a.iso filled: 1500000 bytes from 2 pieces\n"
                        "==> " + out + "/missing.iso <==\nJoin Files Failed\n"
                        "==> " + out + "/b.iso <==\nThe Files have been successfully joined\n"
                        + out + "/b.iso filled: 2000 bytes from 1 piece\n");
    EXPECT_EQ(join.err, "kestrovane-cli: missing.iso Disk 1: not found beside the chosen file\n");
    EXPECT_TRUE(ReadHostFile(out + "/a.iso") == first);
    EXPECT_TRUE(ReadHostFile(out + "/b.iso") == second);
}

// Sets an environment variable for the program the test starts, and puts back the old value.
class ScopedVariable {
public:
    // Changes the environment of the whole test process. A program started by Run gets it through
    // environ, so the object must still be alive when Run is called.
    ScopedVariable(const char* name, const std::string& value) : m_name(name)
    {
        // Copied before setenv, which may make the pointer from getenv invalid.
        if (const char* old = std::getenv(name))
            m_old = old;
        setenv(name, value.c_str(), 1);
    }
    // A variable that was not set before is removed, not left behind as an empty one, since a
    // program can tell the two apart.
    ~ScopedVariable()
    {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }
    // A copy would put the old value back a second time, at a moment of its own.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    // The pointer alone is kept, so the name must outlive the object; a string literal does.
    const char* m_name;
    // Empty when the variable was not set, which differs from holding an empty string.
    std::optional<std::string> m_old;
};

// Splits into a folder given in two ways, joins from there, and then tries folders that must be
// refused.
TEST_F(Cli, OutputDirPutsThePiecesInItsKestrovane1Folder)
{
    const Bytes content = PatternBytes(1600000, 5);
    WriteHostFile(desktop.Root() + "/report.doc", content);
    const std::string elsewhere = desktop.Root() + "/elsewhere";
    // Made beforehand, because a folder that does not exist is refused, as the rows further down
    // expect; the split adds its own folder inside it.
    ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
    const OpenFolder folder(desktop.Root());

    // Relative to the current folder, the option after the file, and in its "=" form.
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {"split", "report.doc", "--output-dir", "elsewhere"}, {"--output-dir=elsewhere", "split", "report.doc"}}) {
        // Both rounds write to the same place, so the second one finds the pieces of the first
        // there and must still succeed.
        const Outcome split = Run(arguments, {folder.Fd(), "", ""});
        EXPECT_EQ(split.status, 0) << split.err;
        EXPECT_TRUE(PiecesOf("report.doc", elsewhere + "/Kestrovane1") == content);
    }
    // The option replaces the desktop: nothing may have been made in the usual output folder.
    EXPECT_FALSE(std::filesystem::exists(desktop.OutputFolder()));

    // The pieces join where they lie.
    const Outcome join = Run({"join", elsewhere + "/Kestrovane1/report.doc"});
    EXPECT_EQ(join.status, 0) << join.err;
    EXPECT_TRUE(ReadHostFile(elsewhere + "/Kestrovane1/report.doc") == content);

    // A folder that does not exist, a file in place of a folder, an empty name, and a folder whose
    // parent is missing too.
    const struct {
        std::string dir;
        std::string err;
    } refusals[] = {
        {desktop.Root() + "/none", "kestrovane-cli: --output-dir '" + desktop.Root() + "/none': No such file or directory\n"},
        {desktop.Root() + "/report.doc", "kestrovane-cli: --output-dir '" + desktop.Root() + "/report.doc' is not a folder\n"},
        {"", "kestrovane-cli: --output-dir '' is not a folder\n"},
        {desktop.Root() + "/nowhere/out",
         "kestrovane-cli: --output-dir '" + desktop.Root() + "/nowhere/out': No such file or directory\n"},
    };
    for (const auto& refusal : refusals) {
        const Outcome refused = Run({"split", "--output-dir", refusal.dir, desktop.Root() + "/report.doc"});
        // Status 1 and not 2: the command line itself is well formed, and it is the folder that
        // cannot be used.
        EXPECT_EQ(refused.status, 1) << refusal.dir;
        // Not even the length of the file is printed, so the folder has to be checked before the
        // split reports anything.
        EXPECT_EQ(refused.out, "");
        EXPECT_EQ(refused.err, refusal.err);
    }
}

TEST_F(Cli, ASplitWithoutADesktopFolderSaysSoAndNamesTheWaysToGiveOne)
{
    WriteHostFile(desktop.Root() + "/report.doc", PatternBytes(2000));
    // Only a name: the folder is not made, and the check after the split makes sure that the
    // program does not make it either.
    const std::string missing = desktop.Root() + "/no-desktop";
    // Stays in force to the end of the test, so the join at the end runs without a desktop folder
    // as well.
    const ScopedVariable variable("XDG_DESKTOP_DIR", missing);

    const Outcome split = Run({"split", desktop.Root() + "/report.doc"});
    EXPECT_EQ(split.status, 1);
    EXPECT_EQ(split.out, "");
    EXPECT_EQ(split.err, "kestrovane-cli: there is no desktop folder " + missing
                             + " for the pieces: give one with --output-dir DIR or XDG_DESKTOP_DIR\n");
    EXPECT_FALSE(std::filesystem::exists(missing));

    // A join needs no desktop.
    WriteHostFile(desktop.Root() + "/copy", {});
    // One piece of 10 bytes beside an empty file of the set's name, with no checksum file, is
    // enough for a join.
    WriteHostFile(desktop.Root() + "/copy Disk 1", PatternBytes(10));
    EXPECT_EQ(Run({"join", desktop.Root() + "/copy"}).status, 0);
}

}  // namespace

// Checks a whole set, then one with three different faults at once, then a file that has no
// checksum file beside it.
TEST_F(Cli, VerifyCountsTheMatchingPiecesOrNamesEachProblem)
{
    const Bytes content = PatternBytes(3000000, 3);
    WriteHostFile(desktop.Root() + "/report.doc", content);
    // Asserted, since without the set the steps below would have nothing to read or damage.
    ASSERT_EQ(Run({"split", desktop.Root() + "/report.doc"}).status, 0);
    const std::string set = desktop.OutputFolder() + "/report.doc";

    const Outcome whole = Run({"verify", set});
    EXPECT_EQ(whole.status, 0) << whole.err;
    EXPECT_EQ(whole.out, "3 pieces match report.doc.sha256\n");
    EXPECT_EQ(whole.err, "");

    Bytes second = ReadHostFile(set + " Disk 2");
    // Flips one bit, so the piece keeps its length and only its digest can give the damage away.
    second[7] ^= 0x40;
    WriteHostFile(set + " Disk 2", second);
    std::filesystem::remove(set + " Disk 3");
    WriteHostFile(set + " Disk 4", PatternBytes(5));
    const Outcome spoiled = Run({"verify", set});
    EXPECT_EQ(spoiled.status, 1);
    // The total is the number of pieces listed, so the stray Disk 4 does not raise it; of the
    // three, only Disk 1 is left unharmed.
    EXPECT_EQ(spoiled.out, "1 of 3 pieces match report.doc.sha256\n");
    // The unlisted piece comes first, then the faults of the listed ones in number order.
    EXPECT_EQ(spoiled.err, "kestrovane-cli: report.doc Disk 4 is not listed in report.doc.sha256\n"
                           "kestrovane-cli: report.doc Disk 2 does not match report.doc.sha256\n"
                           "kestrovane-cli: report.doc Disk 3 is missing: report.doc.sha256 lists 3 pieces\n");
    EXPECT_TRUE(ReadHostFile(set + " Disk 4") == PatternBytes(5));  // verify writes nothing

    // This is the file that was split, not the one in the output folder; the checksum file was
    // written there, so none lies beside it here.
    const Outcome none = Run({"verify", desktop.Root() + "/report.doc"});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err, "kestrovane-cli: report.doc.sha256: there is no such file beside the set\n");
}

// A set with a recovery piece as a person uses it: sha256sum -c passes before the join, verify
// names the lost piece and says the set can be rebuilt, repair writes it back, and the join
// takes the checksum file as FILE.
TEST_F(Cli, ALostPieceIsNamedRepairedAndTheSetJoinsFromAnyOfItsFiles)
{
    // Makes three pieces, which with one recovery piece gives the 4 files that the messages below
    // count.
    const Bytes content = PatternBytes(3000000, 4);
    WriteHostFile(desktop.Root() + "/report.doc", content);
    const Outcome split = Run({"split", "--recovery=1", desktop.Root() + "/report.doc"});
    ASSERT_EQ(split.status, 0) << split.err;
    EXPECT_NE(split.out.find("4 diskettes in "), std::string::npos) << split.out;
    // With three pieces the recovery piece, j = 1, goes onto diskette 3 + 1 = 4, the last of the
    // four.
    EXPECT_NE(split.out.find(": copy report.doc Disk n onto diskette n, report.doc and report.doc.sha256 onto diskette 3, "
                             "and report.doc Recovery j of 1 for 3000000 bytes onto diskette 3 + j\n"),
              std::string::npos)
        << split.out;
    const std::string set = desktop.OutputFolder() + "/report.doc";
    const std::string recovery = "report.doc Recovery 1 of 1 for 3000000 bytes";
    ASSERT_TRUE(HostFileExists(desktop.OutputFolder() + "/" + recovery));
    // The list holds bare names, hence the cd. With --strict a badly formed line fails the check
    // too, and 2>&1 brings any warning into the output shown on failure.
    const CommandResult sums = RunCommand("cd " + ShellQuoted(desktop.OutputFolder()) + " && sha256sum --strict -c report.doc.sha256 2>&1");
    EXPECT_EQ(sums.exitStatus, 0) << sums.output;
    EXPECT_NE(sums.output.find(recovery + ": OK\n"), std::string::npos) << sums.output;

    std::filesystem::remove(set + " Disk 2");
    const Outcome lost = Run({"verify", set});
    // A loss that can be rebuilt is still a loss: the status is 1 although the message offers a
    // repair.
    EXPECT_EQ(lost.status, 1);
    EXPECT_EQ(lost.out, "2 of 3 pieces and 1 of 1 recovery piece match report.doc.sha256\n");
    EXPECT_EQ(lost.err, "kestrovane-cli: report.doc Disk 2 is missing\n"
                        "kestrovane-cli: the set can be rebuilt: 1 of its 4 files is missing or damaged, and its 1 "
                        "recovery piece rebuilds any 1; a repair writes back what is missing or damaged\n");

    const Outcome repaired = Run({"repair", set + ".sha256"});
    EXPECT_EQ(repaired.status, 0) << repaired.err;
    EXPECT_EQ(repaired.out, "report.doc Disk 2 was rebuilt from the rest of the set and written back\n");
    // Named by its recovery piece this time, and complete again after the repair.
    const Outcome whole = Run({"verify", desktop.OutputFolder() + "/" + recovery});
    EXPECT_EQ(whole.status, 0) << whole.err;
    EXPECT_EQ(whole.out, "3 pieces and 1 recovery piece match report.doc.sha256\n");

    // Takes away a piece and the file to be filled together; the join has to make up for both.
    std::filesystem::remove(set + " Disk 1");
    std::filesystem::remove(set);
    const Outcome join = Run({"join", set + ".sha256"});
    EXPECT_EQ(join.status, 0) << join.err;
    // The rebuilt piece counts among the 3, but the join does not write it back: Disk 1 is still
    // missing in the check below.
    EXPECT_EQ(join.out, "The Files have been successfully joined\n"
                        "report.doc Disk 1 was rebuilt from the recovery pieces\n"
                        "report.doc was missing: it has been made, and holds the joined file\n"
                        + set + " filled: 3000000 bytes from 3 pieces\n");
    EXPECT_TRUE(ReadHostFile(set) == content);

    // Disk 1 is already gone, so with these two removals 3 of the 4 files are missing, and the one
    // recovery piece that could have replaced one is among them.
    std::filesystem::remove(set + " Disk 3");
    std::filesystem::remove(desktop.OutputFolder() + "/" + recovery);
    const Outcome tooMuch = Run({"repair", set});
    EXPECT_EQ(tooMuch.status, 1);
    EXPECT_EQ(tooMuch.err, "kestrovane-cli: the set cannot be rebuilt: report.doc Disk 1 is missing; report.doc Disk 3 is "
                           "missing; " + recovery + " is missing: its 1 recovery piece rebuilds at most 1 of its 4 "
                           "files, and 3 are missing or damaged\n");
}
namespace {

// As sha256sum has them: --quiet leaves out what matched, --status everything; the exit status
// tells the same in every case, and a check of several files loses its "==> FILE <==" lines too.
struct VerifyCase {
    // Needs at least two entries, as the checks below print the second one to tell the cases
    // apart.
    std::vector<std::string> arguments;
    int status;
    std::string out;
    std::string err;
};

TEST_F(Cli, VerifyQuietSaysOnlyWhatIsWrongAndStatusNothing)
{
    // Each file makes two pieces, so one damaged piece leaves "1 of 2" to report.
    WriteHostFile(desktop.Root() + "/a.doc", PatternBytes(2000000, 1));
    WriteHostFile(desktop.Root() + "/b.doc", PatternBytes(2000000, 2));
    ASSERT_EQ(Run({"split", desktop.Root() + "/a.doc", desktop.Root() + "/b.doc"}).status, 0);
    const std::string a = desktop.OutputFolder() + "/a.doc";
    const std::string b = desktop.OutputFolder() + "/b.doc";
    const std::string damaged = "kestrovane-cli: b.doc Disk 1 does not match b.doc.sha256\n";
    // Captures this because Run belongs to the fixture. The label is needed as both loops fail at
    // the same lines.
    const auto expect = [this](const VerifyCase& check) {
        const Outcome outcome = Run(check.arguments);
        EXPECT_EQ(outcome.status, check.status) << check.arguments[1];
        EXPECT_EQ(outcome.out, check.out) << check.arguments[1];
        EXPECT_EQ(outcome.err, check.err) << check.arguments[1];
    };

    // On a whole set all three forms give status 0; the two options differ only once something is
    // wrong.
    for (const VerifyCase& check : {VerifyCase{{"verify", a}, 0, "2 pieces match a.doc.sha256\n", ""},
                                    VerifyCase{{"verify", "--quiet", a}, 0, "", ""},
                                    VerifyCase{{"--status", "verify", a}, 0, "", ""}})
        expect(check);

    Bytes first = ReadHostFile(b + " Disk 1");
    // Done after the first loop and to b alone, so the runs below meet one whole set and one
    // damaged set.
    first[100] ^= 0x01;
    WriteHostFile(b + " Disk 1", first);
    // --quiet keeps the message about the damaged piece and --status drops that too, but the
    // status stays 1 in all four. With both options given, --quiet comes last and the message is
    // back.
    for (const VerifyCase& check :
         {VerifyCase{{"verify", a, b}, 1,
                     "==> " + a + " <==\n2 pieces match a.doc.sha256\n==> " + b + " <==\n1 of 2 pieces match b.doc.sha256\n",
                     damaged},
          VerifyCase{{"verify", "--quiet", a, b}, 1, "", damaged},
          VerifyCase{{"verify", "--status", a, b}, 1, "", ""},
          VerifyCase{{"verify", "--status", "--quiet", a, b}, 1, "", damaged}})  // the last one given counts
        expect(check);
}

}  // namespace

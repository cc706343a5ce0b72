// What kestrovane-cli says when it cannot do what it was asked: each reason names the file a
// person knows and what is wrong with it, in the system's words where the system refused, never
// a function of the program. And a name that Linux allows works, a backslash in it too.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "CliFixture.h"
#include "RunCommand.h"
#include "SmallDisk.h"

namespace {

// U+F05C, which the program's paths hold in place of a backslash.
const std::string StandIn = "\xEF\x81\x9C";
// A name one byte short of the longest a Linux file system takes: its pieces' names are too long.
const std::string LongName = std::string(250, 'n');

struct Refusal {
    const char* name;
    std::vector<std::string> arguments;  // "{R}" stands for the test's folder, where it runs
    std::string err;                     // all of standard error, "{R}" as above
    std::string out = "";
};

std::string Expanded(std::string text, const std::string& root)
{
    for (std::size_t at; (at = text.find("{R}")) != std::string::npos;)
        text.replace(at, 3, root);
    return text;
}

// What "sha256sum -c" printed, each name as it is: some versions escape a name with a backslash
// in their report as in the file ("\\back\\\\slash.doc Disk 1: OK"), others print it as it is.
std::string Unescaped(const std::string& report)
{
    std::string text;
    std::size_t start = 0;
    while (start < report.size()) {
        const std::size_t end = std::min(report.find('\n', start), report.size());
        std::string line = report.substr(start, end - start);
        if (!line.empty() && line[0] == '\\') {
            line.erase(0, 1);
            for (std::size_t at = 0; (at = line.find("\\\\", at)) != std::string::npos; ++at)
                line.erase(at, 1);
        }
        text += line + "\n";
        start = end + 1;
    }
    return text;
}

class CliReasons : public Cli {
protected:
    void Expect(const Refusal& refusal)
    {
        SCOPED_TRACE(refusal.name);
        const std::string root = desktop.Root();
        std::vector<std::string> arguments;
        for (const std::string& argument : refusal.arguments)
            arguments.push_back(Expanded(argument, root));
        const OpenFolder folder(root);
        const Outcome outcome = Run(arguments, {folder.Fd(), "", ""});
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.out, refusal.out);
        EXPECT_EQ(outcome.err, Expanded(refusal.err, root));
        // No call of the program's own ("WindowsPathFromCommandLine(...)") in any line: no
        // parenthesis at all.
        EXPECT_EQ(outcome.err.find('('), std::string::npos) << outcome.err;
    }
};

TEST_F(CliReasons, EachFailureNamesTheFileAPersonKnowsAndWhatIsWrong)
{
    const std::string root = desktop.Root();
    WriteHostFile(root + "/f.doc", PatternBytes(2000));
    std::filesystem::create_directory(root + "/copy");
    WriteHostFile(root + "/copy/" + LongName, {});
    std::filesystem::create_directory(root + "/a folder");

    const Refusal refusals[] = {
        {"a folder that is not there", {"join", "nodir/f.doc"}, "kestrovane-cli: nodir/f.doc: No such file or directory\n"},
        {"a file where a folder is named", {"split", "f.doc/x"}, "kestrovane-cli: f.doc/x: Not a directory\n"},
        {"a name that holds the stand-in of a backslash", {"split", "stand" + StandIn + "in"},
         "kestrovane-cli: stand" + StandIn
             + "in: a name holds the character U+F05C, which stands for a backslash in the program's paths\n"},
        {"a source that is not there", {"split", "{R}/missing.doc"},
         "kestrovane-cli: {R}/missing.doc: No such file or directory\n"},
        {"a folder picked as the source", {"split", "a folder"},
         "kestrovane-cli: a folder: not an ordinary file\n"},
        {"a join without piece 1", {"join", "f.doc"},
         "kestrovane-cli: f.doc Disk 1: not found beside the chosen file\n", "Join Files Failed\n"},
        // The system will not look the piece's name up: that is no absence.
        {"a piece name too long to look up", {"join", "copy/" + LongName},
         "kestrovane-cli: " + LongName + " Disk 1: File name too long\n", "Join Files Failed\n"},
        {"an --output-dir that is a file", {"--output-dir", "f.doc", "split", "f.doc"},
         "kestrovane-cli: --output-dir 'f.doc' is not a folder\n"},
        {"a diskette place that is not there", {"--diskettes=nodir/a", "split", "f.doc"},
         "kestrovane-cli: nodir/a: No such file or directory\n"},
        {"a file that is not there, for the diskettes", {"--diskettes=.", "join", "nodir/f.doc"},
         "kestrovane-cli: nodir/f.doc: No such file or directory\n"},
        {"a set without its checksum file", {"verify", "f.doc"},
         "kestrovane-cli: f.doc.sha256: there is no such file beside the set\n"},
    };
    for (const Refusal& refusal : refusals)
        Expect(refusal);

    // A file named Kestrovane1 on the desktop, in the output folder's place.
    std::filesystem::remove_all(desktop.OutputFolder());
    WriteHostFile(desktop.OutputFolder(), PatternBytes(3));
    Expect({"a file where the output folder goes", {"split", "f.doc"},
            "kestrovane-cli: Kestrovane1: a file, not a folder\n"});
    EXPECT_TRUE(ReadHostFile(desktop.OutputFolder()) == PatternBytes(3));

    // A link that leads nowhere, or to a device, in its place: Kestrovane1 is named, not f.doc.
    for (const std::string& target : {root + "/nowhere", std::string("/dev/null")}) {
        std::filesystem::remove_all(desktop.OutputFolder());
        std::filesystem::create_symlink(target, desktop.OutputFolder());
        Expect({"a link where the output folder goes", {"split", "f.doc"},
                "kestrovane-cli: Kestrovane1: neither a folder nor a file: a link that leads nowhere, a device or a pipe\n"});
        EXPECT_EQ(std::filesystem::read_symlink(desktop.OutputFolder()), target);
    }

    // A link that leads nowhere where the split's empty file goes: named as such, and left as it is.
    std::filesystem::remove_all(desktop.OutputFolder());
    std::filesystem::create_directory(desktop.OutputFolder());
    std::filesystem::create_symlink(root + "/nowhere", desktop.OutputFolder() + "/f.doc");
    Expect({"a link that leads nowhere where the empty file goes", {"split", "f.doc"},
            "kestrovane-cli: f.doc: a link that leads nowhere\n"});
    EXPECT_EQ(std::filesystem::read_symlink(desktop.OutputFolder() + "/f.doc"), root + "/nowhere");
    EXPECT_FALSE(std::filesystem::exists(root + "/nowhere"));
}

TEST_F(CliReasons, AReadOnlyDesktopNamesTheOutputFolderAndTheSystemsReason)
{
    WriteHostFile(desktop.Root() + "/f.doc", PatternBytes(2000));
    const SmallDisk readOnly(1 << 20, SmallDisk::Access::ReadOnly);
    if (!readOnly.Available())
        GTEST_SKIP() << "mounting a file system needs root";

    // The read-only folder stands for the desktop, as a write-protected one would.
    Expect({"the output folder cannot be made", {"--output-dir", readOnly.Folder(), "split", "f.doc"},
            "kestrovane-cli: Kestrovane1: Read-only file system\n"});
}

// The source is named as it was given, the output folder as Kestrovane1: the two are told apart
// although both have the same reason. Run as another user, as root reads and writes whatever
// the modes say.
TEST_F(CliReasons, AnUnreadableSourceAndAFolderThatTakesNoFileAreToldApart)
{
    const std::string root = desktop.Root();
    std::filesystem::permissions(root, std::filesystem::perms(0755));
    std::filesystem::permissions(desktop.Desktop(), std::filesystem::perms(0755));
    WriteHostFile(root + "/secret.doc", PatternBytes(2000));
    std::filesystem::permissions(root + "/secret.doc", std::filesystem::perms(0600));
    WriteHostFile(root + "/open.doc", PatternBytes(2000));
    std::filesystem::permissions(root + "/open.doc", std::filesystem::perms(0644));
    std::filesystem::create_directory(desktop.OutputFolder());
    std::filesystem::permissions(desktop.OutputFolder(), std::filesystem::perms(0777));
    const auto splitAsAnotherUser = [&](const std::string& argument) {
        const std::string err = root + "/stderr-of-other-user";
        const CommandResult result = RunCommand("cd " + ShellQuoted(root) + " && setpriv --reuid=65534 --regid=65534 --clear-groups -- "
                                                + ShellQuoted(KESTROVANE_CLI) + " split " + ShellQuoted(argument)
                                                + " >/dev/null 2>" + ShellQuoted(err));
        return std::make_pair(result.exitStatus, Slurp(err));
    };

    EXPECT_EQ(splitAsAnotherUser(root + "/secret.doc"),
              std::make_pair(1, "kestrovane-cli: " + root + "/secret.doc: Permission denied\n"));
    EXPECT_TRUE(std::filesystem::is_empty(desktop.OutputFolder()));  // the marker the split made went again
    EXPECT_EQ(splitAsAnotherUser("secret.doc"),
              std::make_pair(1, std::string("kestrovane-cli: secret.doc: Permission denied\n")));

    std::filesystem::permissions(desktop.OutputFolder(), std::filesystem::perms(0755));  // root's alone
    EXPECT_EQ(splitAsAnotherUser(root + "/open.doc"),
              std::make_pair(1, std::string("kestrovane-cli: Kestrovane1: Permission denied\n")));
    EXPECT_TRUE(std::filesystem::is_empty(desktop.OutputFolder()));
}

// Any byte but "/" and NUL may be in a Linux name: a backslash in it goes through the split, the
// checksum file (as sha256sum escapes it), the check and the join unchanged.
TEST_F(CliReasons, ANameWithABackslashSplitsJoinsAndChecksWithSha256sum)
{
    const std::string name = "back\\slash.doc";
    const Bytes content = PatternBytes(3000000, 4);
    WriteHostFile(desktop.Root() + "/" + name, content);
    const OpenFolder root(desktop.Root());

    const Outcome split = Run({"split", name}, {root.Fd(), "", ""});
    ASSERT_EQ(split.status, 0) << split.err;
    // The name as it is on the disk, which a diskette's file system would refuse.
    EXPECT_EQ(split.err, "kestrovane-cli: warning: back\\slash.doc Disk 1: a FAT diskette cannot hold '\\' in a name\n");
    const std::string output = desktop.OutputFolder();
    std::map<std::string, std::uintmax_t> files;
    for (const auto& entry : std::filesystem::directory_iterator(output))
        files[entry.path().filename().string()] = entry.file_size();
    const std::map<std::string, std::uintmax_t> expected = {
        {name, 0}, {name + " Disk 1", 1457644}, {name + " Disk 2", 1457644}, {name + " Disk 3", 84712},
        {name + ".sha256", 4 * (1 + 64 + 2) + 3 * (name.size() + 1 + 7) + (name.size() + 1) + 4 + 2}};  // "# " before the whole file's
    EXPECT_EQ(files, expected);
    EXPECT_TRUE(PiecesOf(name) == content);

    const std::string check = "cd " + ShellQuoted(output) + " && sha256sum -c " + ShellQuoted(name + ".sha256") + " 2>/dev/null";
    const std::string piecesOk = "back\\slash.doc Disk 1: OK\nback\\slash.doc Disk 2: OK\nback\\slash.doc Disk 3: OK\n";
    // The whole file's line is a comment, which sha256sum -c skips: the set passes before the join.
    const CommandResult before = RunCommand(check);
    EXPECT_EQ(before.exitStatus, 0);
    EXPECT_EQ(Unescaped(before.output), piecesOk);

    const OpenFolder set(output);
    const Outcome verify = Run({"verify", name}, {set.Fd(), "", ""});
    EXPECT_EQ(verify.status, 0) << verify.err;
    EXPECT_EQ(verify.out, "3 pieces match back\\slash.doc.sha256\n");

    const Outcome join = Run({"join", name}, {set.Fd(), "", ""});
    EXPECT_EQ(join.status, 0) << join.err;
    EXPECT_EQ(join.out, "The Files have been successfully joined\n" + name + " filled: 3000000 bytes from 3 pieces\n");
    EXPECT_TRUE(ReadHostFile(output + "/" + name) == content);

    const CommandResult after = RunCommand(check);
    EXPECT_EQ(after.exitStatus, 0);
    EXPECT_EQ(Unescaped(after.output), piecesOk);

    // A damaged piece is named as the folder shows it.
    Bytes second = ReadHostFile(output + "/" + name + " Disk 2");
    second[9] ^= 1;
    WriteHostFile(output + "/" + name + " Disk 2", second);
    const Outcome damaged = Run({"verify", name}, {set.Fd(), "", ""});
    EXPECT_EQ(damaged.status, 1);
    EXPECT_EQ(damaged.err, "kestrovane-cli: back\\slash.doc Disk 2 does not match back\\slash.doc.sha256\n");
}

// The same name onto diskettes (a folder stands for the drive): every line names it as it is.
TEST_F(CliReasons, ANameWithABackslashGoesOntoDiskettesAndBackByThatName)
{
    const std::string name = "s\\m.doc";
    const Bytes content = PatternBytes(1000, 6);
    WriteHostFile(desktop.Root() + "/" + name, content);
    const std::string drive = desktop.Root() + "/floppy";
    std::filesystem::create_directory(drive);
    const SmallDisk diskette(drive, 4 << 20);  // a diskette is a volume mounted there
    if (!diskette.Available())
        GTEST_SKIP() << "no tmpfs can be mounted here (root only)";
    const std::string copy = desktop.Root() + "/copy";
    std::filesystem::create_directory(copy);
    const std::string answers = desktop.Root() + "/answers";
    WriteHostFile(answers, Bytes{'\n'});

    const Outcome split
        = Run({"split", "--diskettes=" + drive, desktop.Root() + "/" + name}, {.folder = -1, .out = "", .err = "", .in = answers});
    EXPECT_EQ(split.status, 0) << split.err;
    EXPECT_EQ(split.out, "The length of the selected file is 1000 bytes\n This will require 1 floppy Disk\n"
                         "The set of s\\m.doc is on 1 diskette, each read back and checked\n");
    EXPECT_EQ(split.err, "kestrovane-cli: warning: s\\m.doc Disk 1: a FAT diskette cannot hold '\\' in a name\n"
                         "Insert diskette 1 of 1 into " + drive + " and press Enter (q to stop) \n"
                         "Diskette 1 of 1: s\\m.doc Disk 1, s\\m.doc and s\\m.doc.sha256, read back and checked; label it: "
                         "s\\m.doc 1 of 1\n");
    const CommandResult check = RunCommand("cd " + ShellQuoted(drive) + " && sha256sum -c 's\\m.doc.sha256' 2>/dev/null");
    EXPECT_EQ(Unescaped(check.output), "s\\m.doc Disk 1: OK\n");  // the whole file's line is a comment

    const Outcome join = Run({"join", "--diskettes=" + drive, copy + "/" + name}, {.folder = -1, .out = "", .err = "", .in = answers});
    EXPECT_EQ(join.status, 0) << join.err;
    EXPECT_EQ(join.err, "Insert the last diskette of s\\m.doc (the one with s\\m.doc.sha256) into " + drive
                            + " and press Enter (q to stop) \ns\\m.doc Disk 1: read and checked\n");
    EXPECT_TRUE(ReadHostFile(copy + "/" + name) == content);
}

}  // namespace

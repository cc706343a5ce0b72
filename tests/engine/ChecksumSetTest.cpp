// The checksum file beside a set: written by every split that reaches its end, checked by a
// join before it replaces anything and by VerifySet, and readable by sha256sum.
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <functional>
#include <optional>

#include "ChecksumFile.h"
#include "EngineFixture.h"
#include "HeldFile.h"
#include "OneProcessor.h"
#ifndef _WIN32
#include "RunCommand.h"
#endif

namespace {

namespace fs = std::filesystem;

class ChecksumSet : public EngineTest {
protected:
    // A three-piece set of report.doc, copied to a folder of its own as on the other machine.
    void MakeCopiedSet()
    {
        // A failed ASSERT in this helper returns from the helper alone, and the calling test runs
        // on.
        ASSERT_TRUE(Split(MakeSource("report.doc", content)));
        container = CopyToOtherMachine("report.doc");
        ASSERT_TRUE(HostFileExists(container + ".sha256"));
        // Ten known bytes take the container's place, so a join that replaced it before all checks
        // had passed would show.
        WriteHostFile(container, earlier);
        // The split's own boxes and label texts go, so that the later report checks see those of
        // the join alone.
        boxes.shown.clear();
        label.texts.clear();
    }

    std::string PieceOf(int number) const { return container + " Disk " + std::to_string(number); }

    // Two full pieces and one of 5000 bytes, so the last piece differs in length from the others.
    const Bytes content = PatternBytes(2 * Capacity + 5000, 51);
    const Bytes earlier = PatternBytes(10, 52);
    std::string container;
};

TEST_F(ChecksumSet, AJoinOfASpoiledSetFailsBeforeItReplacesAnything)
{
    const struct {
        const char* what;
        std::function<void(const std::string&)> spoil;  // given the container path
        const char* reason;
    } cases[] = {
        {"a piece with one byte changed", [](const std::string& box) {
             Bytes piece = ReadHostFile((box + " Disk 2"));
             piece[1000] ^= 0x01;
             WriteHostFile((box + " Disk 2"), piece);
         }, "report.doc Disk 2 does not match report.doc.sha256"},
        {"the last piece never copied", [](const std::string& box) { fs::remove((box + " Disk 3")); },
         "report.doc Disk 3 is missing: report.doc.sha256 lists 3 pieces"},
        {"an extra piece", [](const std::string& box) { WriteHostFile((box + " Disk 4"), PatternBytes(7)); },
         "report.doc Disk 4 is not in report.doc.sha256, which lists 3 pieces"},
        {"a truncated last piece", [](const std::string& box) {
             Bytes piece = ReadHostFile((box + " Disk 3"));
             piece.resize(piece.size() - 1);
             WriteHostFile((box + " Disk 3"), piece);
         }, "report.doc Disk 3 does not match report.doc.sha256"},
        {"piece 1 of another file", [](const std::string& box) { WriteHostFile((box + " Disk 1"), PatternBytes(Capacity, 99)); },
         "report.doc Disk 1 does not match report.doc.sha256"},
        // 1,457,645 bytes: one past a buffer of a diskette's worth, read in two parts; its digest is
        // not the one listed.
        {"a piece one byte longer than a diskette holds", [](const std::string& box) {
             Bytes piece = ReadHostFile((box + " Disk 1"));
             piece.push_back(0x5a);
             WriteHostFile((box + " Disk 1"), piece);
         }, "report.doc Disk 1 does not match report.doc.sha256"},
        // Every piece matches its line; the whole file's line is another file's.
        {"a whole-file digest of another file", [](const std::string& box) {
             Bytes text = ReadHostFile(box + ".sha256");
             const std::size_t lastDigest = std::string(text.begin(), text.end() - 1).rfind('\n') + 1 + 2;  // after "# "
             text[lastDigest] = text[lastDigest] == '0' ? '1' : '0';
             WriteHostFile(box + ".sha256", text);
         }, "report.doc does not match report.doc.sha256"},
        {"a checksum file larger than that of any set", [](const std::string& box) {
             MakeSparseFile(box + ".sha256", ModKestrovane::LargestChecksumFile + 1);
         }, "report.doc.sha256: too large to be the checksum file of a set"},
        {"a checksum file that is not one", [](const std::string& box) { WriteHostFile(box + ".sha256", PatternBytes(300)); },
         "report.doc.sha256: not a checksum file"},
        {"a checksum file of another set", [](const std::string& box) {
             fs::copy_file(box + ".sha256", box + ".keep");
             std::string text(reinterpret_cast<const char*>(ReadHostFile(box + ".keep").data()),
                              ReadHostFile(box + ".keep").size());
             for (std::size_t at = text.find("report.doc"); at != std::string::npos; at = text.find("report.doc", at + 1))
                 text.replace(at, 10, "letter.txt");
             WriteHostFile(box + ".sha256", Bytes(text.begin(), text.end()));
             fs::remove(box + ".keep");
         }, "report.doc.sha256: not the checksum file of this set"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(desktop.Root() + "/other");
        fs::remove_all(desktop.OutputFolder());
        MakeCopiedSet();
        c.spoil(container);

        EXPECT_FALSE(Join(container));

        ExpectJoinFailureReport(c.reason);
        EXPECT_TRUE(ReadHostFile(container) == earlier);
        for (const auto& entry : fs::directory_iterator(desktop.Root() + "/other"))
            EXPECT_NE(entry.path().filename().string().rfind("~kv", 0), 0u) << entry.path();
        EXPECT_FALSE(ModKestrovane::VerifySet(WindowsPath(container)).matched);
    }
}

// A name in a checksum file reaches the reason quoted and short: no terminal escape code, no
// line of megabytes.
TEST_F(ChecksumSet, ANameFromTheChecksumFileIsQuotedAndShortenedInTheReason)
{
    MakeCopiedSet();
    const std::string name = "\x1b[2J" + std::string(20000000, 'n') + "\x1b]0;x\a";
    const std::string line = std::string(64, '0') + "  " + name + "\n";
    WriteHostFile(container + ".sha256", Bytes(line.begin(), line.end()));

    EXPECT_FALSE(Join(container));
    const ModKestrovane::SetCheck check = ModKestrovane::VerifySet(WindowsPath(container));

    ASSERT_EQ(boxes.shown.size(), 1u);
    ASSERT_EQ(check.problems.size(), 1u);
    for (const std::string& reason : {boxes.shown[0].reason, check.problems[0]}) {
        const std::string start = "report.doc.sha256: not the checksum file of this set: it lists no piece, only \"\\033[2Jnnn";
        EXPECT_EQ(reason.substr(0, start.size()), start);
        EXPECT_LT(reason.size(), 400u);
        EXPECT_EQ(reason.find('\x1b'), std::string::npos);
        EXPECT_NE(reason.find("\\033]0;x\\a\""), std::string::npos) << reason.substr(reason.size() - 40);
    }
    EXPECT_TRUE(ReadHostFile(container) == earlier);
}

TEST_F(ChecksumSet, AWholeSetJoinsAndVerifies)
{
    MakeCopiedSet();
    // Checked before the join, while the container still holds the ten earlier bytes: a match here
    // speaks for the pieces, not for the container's content.
    const ModKestrovane::SetCheck check = ModKestrovane::VerifySet(WindowsPath(container));
    EXPECT_TRUE(check.matched);
    EXPECT_EQ(check.piecesMatched, 3);
    EXPECT_TRUE(check.problems.empty());

    EXPECT_TRUE(Join(container));
    EXPECT_TRUE(ReadHostFile(container) == content);
}

TEST_F(ChecksumSet, VerifyNamesEveryProblemAndWritesNothing)
{
    MakeCopiedSet();
    Bytes piece = ReadHostFile(PieceOf(1));
    // Three pieces are listed and each is spoiled in its own way: piece 1 has a changed byte,
    // piece 2 becomes a folder and piece 3 is gone. Piece 5 is extra. No problem is expected for
    // number 4, which is neither listed nor there.
    piece[0] ^= 0xff;
    WriteHostFile(PieceOf(1), piece);
    fs::remove(PieceOf(2));
    fs::create_directory(PieceOf(2));
    fs::remove(PieceOf(3));
    WriteHostFile(PieceOf(5), PatternBytes(3));

    const ModKestrovane::SetCheck check = ModKestrovane::VerifySet(WindowsPath(container));

    EXPECT_FALSE(check.matched);
    EXPECT_EQ(check.piecesMatched, 0);
    // The order is part of the expectation: first what is wrong with the names found in the
    // folder, 2 and 5, then what the listed digests show, 1 and 3.
    EXPECT_EQ(check.problems, (std::vector<std::string>{"report.doc Disk 2 is not an ordinary file",
                                                        "report.doc Disk 5 is not listed in report.doc.sha256",
                                                        "report.doc Disk 1 does not match report.doc.sha256",
                                                        "report.doc Disk 3 is missing: report.doc.sha256 lists 3 pieces"}));
    EXPECT_TRUE(ReadHostFile(container) == earlier);

    // Without the file the check has nothing to compare with and reports that, whereas a join goes
    // ahead, as a later test shows.
    fs::remove(container + ".sha256");
    const ModKestrovane::SetCheck none = ModKestrovane::VerifySet(WindowsPath(container));
    ASSERT_EQ(none.problems.size(), 1u);
    EXPECT_EQ(none.problems[0], "report.doc.sha256: there is no such file beside the set");
}

TEST_F(ChecksumSet, AChecksumFileThatIsNoOrdinaryFileFailsTheJoinAndTheCheck)
{
    // Each in the checksum file's place, beside a set whose piece 2 is damaged: taken for no
    // checksum file, it would let the join skip every digest.
    const struct {
        const char* what;
        std::function<void(const std::string&)> make;  // given the checksum file's path
    } cases[] = {
        {"a folder", [](const std::string& sum) { fs::create_directory(sum); }},
#ifndef _WIN32  // POSIX only: symbolic links, pipes and devices
        {"a link that leads nowhere", [](const std::string& sum) { fs::create_symlink(sum + ".gone", sum); }},
        // A pipe that nobody writes: opened, it would wait for ever.
        {"a pipe", [](const std::string& sum) { ASSERT_EQ(mkfifo(sum.c_str(), 0644), 0); }},
        {"a device", [](const std::string& sum) { fs::create_symlink("/dev/null", sum); }},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(desktop.Root() + "/other");
        fs::remove_all(desktop.OutputFolder());
        MakeCopiedSet();
        Bytes piece = ReadHostFile(PieceOf(2));
        piece[7] ^= 0x10;
        WriteHostFile(PieceOf(2), piece);
        // The real file must go first, since a folder, link or pipe cannot be made under a name in
        // use.
        fs::remove(container + ".sha256");
        c.make(container + ".sha256");

        EXPECT_FALSE(Join(container));

        ExpectJoinFailureReport("report.doc.sha256: not an ordinary file");
        EXPECT_TRUE(ReadHostFile(container) == earlier);
        const ModKestrovane::SetCheck check = ModKestrovane::VerifySet(WindowsPath(container));
        EXPECT_FALSE(check.matched);
        // Exactly one problem: the damaged piece 2 is not reported, because there is no list to
        // hold it against.
        EXPECT_EQ(check.problems, (std::vector<std::string>{"report.doc.sha256: not an ordinary file"}));
    }
}

TEST_F(ChecksumSet, VerifyNamesAPieceNumberedBeyondTheNumberingByItsOwnName)
{
    MakeCopiedSet();
    // 40000 is above the highest piece number, 32767. The check and the join both refuse the extra
    // file but give different reasons: the check finds it unlisted, the join finds its number out
    // of range.
    WriteHostFile(container + " Disk 40000", PatternBytes(3));

    const ModKestrovane::SetCheck check = ModKestrovane::VerifySet(WindowsPath(container));

    EXPECT_EQ(check.problems, (std::vector<std::string>{"report.doc Disk 40000 is not listed in report.doc.sha256"}));
    EXPECT_FALSE(Join(container));
    ExpectJoinFailureReport("report.doc Disk 40000: numbered beyond the last piece a split makes");
}

TEST_F(ChecksumSet, ASetWithoutTheFileJoinsAsBefore)
{
    MakeCopiedSet();
    fs::remove(container + ".sha256");
    EXPECT_TRUE(Join(container));
    EXPECT_TRUE(ReadHostFile(container) == content);
}

TEST_F(ChecksumSet, ASmallerSplitAgainWritesTheFileOfTheNewSet)
{
    ASSERT_TRUE(Split(MakeSource("report.doc", content)));
    // Capacity + 3 bytes make two pieces where the first split made three. An old Disk 3 left
    // behind, or the old list, would make the check below fail.
    const Bytes smaller = PatternBytes(Capacity + 3, 53);
    ASSERT_TRUE(Split(MakeSource("report.doc", smaller)));
    container = CopyToOtherMachine("report.doc");
    EXPECT_EQ(ModKestrovane::VerifySet(WindowsPath(container)).piecesMatched, 2);
    EXPECT_TRUE(Join(container));
    EXPECT_TRUE(ReadHostFile(container) == smaller);

    // A split that writes nothing leaves the set and its file as they were.
    ASSERT_TRUE(Split(MakeSource("report.doc", {})));
    // This looks at the output folder, where the set of two pieces was made, not at the copy that
    // was joined.
    EXPECT_TRUE(ModKestrovane::VerifySet(WindowsPath(Output("report.doc"))).matched);
}

TEST_F(ChecksumSet, AChecksumFileThatCannotGoStopsTheSplitWithTheOldSetWhole)
{
    // For the held file the reason is given just up to the colon, as what follows depends on the
    // system. A folder in its place has a fixed text.
    const struct {
        const char* what;
        bool held;  // else a folder in its place
        const char* reason;
    } cases[] = {
        {"held by another program", true, "report.doc.sha256: "},
        {"a folder in its place", false, "report.doc.sha256: not an ordinary file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(desktop.OutputFolder());
        ASSERT_TRUE(Split(MakeSource("report.doc", content)));
        const std::string sum = Output("report.doc") + ".sha256";
        // Declared inside the loop, so the file stays held through the split and the comparison,
        // and is let go before the next round removes the folder.
        std::optional<HeldFile> holder;
        if (c.held) {
            holder.emplace(sum);
        } else {
            fs::remove(sum);
            fs::create_directory(sum);
        }
        boxes.shown.clear();

        // 100 bytes would make a set of one piece. The old checksum file has to go before any old
        // piece does, or a failure here would leave a mixed set.
        EXPECT_FALSE(Split(MakeSource("report.doc", PatternBytes(100, 54))));

        ExpectSplitFailureReport(c.reason);
        EXPECT_TRUE(Concatenated(Output("report.doc")) == content);  // the old set, whole
    }
}

// On one processor the copy runs ahead of the digest threads whenever it does not wait for
// them: a piece's buffer refilled before both have read it gives a checksum file that does not
// match the pieces, and a join that refuses a whole set.
TEST_F(ChecksumSet, OnOneProcessorTheSplitsFileMatchesItsPiecesAndTheJoinTakesThem)
{
    const OneProcessor oneProcessor;
    const Bytes source = PatternBytes(9 * Capacity + 777, 53);
    ASSERT_TRUE(Split(MakeSource("report.doc", source)));
    const ModKestrovane::SetCheck check = ModKestrovane::VerifySet(WindowsPath(Output("report.doc")));
    EXPECT_EQ(check.piecesMatched, 10);
    EXPECT_TRUE(check.problems.empty()) << check.problems.front();
    ASSERT_TRUE(Join(Output("report.doc"))) << outcome.reason;
    EXPECT_TRUE(ReadHostFile(Output("report.doc")) == source);
}

#ifndef _WIN32  // POSIX only: sha256sum, and names holding a line feed
TEST_F(ChecksumSet, Sha256sumChecksTheSetBeforeTheJoinAndTheWholeFileAfter)
{
    for (const std::string& name : {std::string("report.doc"), std::string("two\nlines.doc")}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Split(MakeSource(name, content)));
        // The whole file's digest is in a comment, which sha256sum -c skips: the set passes
        // before the join, while the marker is empty.
        const std::string folder = "cd " + ShellQuoted(desktop.OutputFolder()) + " && ";
        const CommandResult before = RunCommand(folder + "sha256sum --strict -c " + ShellQuoted(name + ".sha256") + " 2>&1");
        EXPECT_EQ(before.exitStatus, 0) << before.output;
        EXPECT_NE(before.output.find(" Disk 3: OK"), std::string::npos) << before.output;
        EXPECT_EQ(before.output.find("FAILED"), std::string::npos) << before.output;

        ASSERT_TRUE(Join(Output(name)));
        const CommandResult after = RunCommand(folder + "sha256sum --strict -c " + ShellQuoted(name + ".sha256") + " 2>&1");
        EXPECT_EQ(after.exitStatus, 0) << after.output;
        // The comment holds the joined file's digest, as sha256sum writes it.
        const CommandResult whole = RunCommand(folder + "sha256sum " + ShellQuoted(name) + " && tail -n 1 " + ShellQuoted(name + ".sha256"));
        const std::size_t lineEnd = whole.output.find('\n');
        ASSERT_NE(lineEnd, std::string::npos) << whole.output;
        EXPECT_EQ(whole.output.substr(lineEnd + 1), "# " + whole.output.substr(0, lineEnd + 1)) << whole.output;
    }
}
#endif

}  // namespace

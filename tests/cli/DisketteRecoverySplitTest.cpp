// The split onto diskettes with K recovery pieces, driven as a person drives it: the K recovery
// diskettes counted from the first question, each holding one recovery piece that fills a 1.44
// MB diskette as a full piece does, and a checksum file that lists them as a split into a folder
// does. A set copied from its diskettes into one folder joins there, one piece lost.
#include <map>

#include "DisketteModeFixture.h"

namespace {

using ModKestrovane::SetLayout;
using Files = std::map<std::string, Bytes>;

std::string RecoveryName(int j, int k, std::int64_t length)
{
    return SetLayout("report.doc").Recovery(j, {k, length});
}

// The file's identity on its volume: a file written anew (under a temporary name, then
// renamed) is another one.
ino_t IdentityOf(const std::string& path)
{
    struct stat status {};
    EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
    return status.st_ino;
}

Files FilesIn(const std::string& folder)
{
    Files files;
    for (const std::string& name : NamesIn(folder))
        files[name] = ReadHostFile(folder + "/" + name);
    return files;
}

class DisketteRecoverySplit : public DisketteMode {
protected:
    // The set of the same source split into a folder, with the same K: what the diskettes must
    // hold between them.
    Files FolderSplit(const std::string& source, int recoveryPieces)
    {
        fs::remove_all(desktop.OutputFolder());
        RecordingLabel folderLabel;
        const ModKestrovane::Outcome split =
            ModKestrovane::SplitIntoPieces(WindowsPath(source), folderLabel, boxes, nullptr, recoveryPieces);
        EXPECT_TRUE(split.done) << split.reason;
        Files files = FilesIn(desktop.OutputFolder());
        fs::remove_all(desktop.OutputFolder());
        return files;
    }

    // Every diskette's files copied into one folder, as a person gathers a set on a disk.
    std::string Gathered(const std::vector<std::string>& diskettes)
    {
        const std::string folder = Folder("gathered");
        for (const std::string& diskette : diskettes)
            for (const std::string& name : NamesIn(diskette))
                fs::copy_file(diskette + "/" + name, folder + "/" + name);
        return folder;
    }
};

struct Layout {
    const char* name;
    std::int64_t length;
    std::vector<std::string> asked;
    std::vector<std::string> told;
    std::vector<std::set<std::string>> onDiskettes;
    std::string status;
    std::string lost;  // the piece the gathered set then lacks
};

// Three pieces and two recovery pieces: five diskettes, or six where the checksum file finds no
// room beside a full last piece.
TEST_F(DisketteRecoverySplit, TheRecoveryDiskettesAreCountedFromTheFirstQuestionAndHoldWhatAFolderSplitWrites)
{
    const std::int64_t shortLast = 2 * Full + 10;
    const std::string r1 = RecoveryName(1, 2, shortLast);
    const std::string r2 = RecoveryName(2, 2, shortLast);
    const std::string f1 = RecoveryName(1, 2, 3 * Full);
    const std::string f2 = RecoveryName(2, 2, 3 * Full);
    const Layout layouts[] = {
        {"a short last piece",
         shortLast,
         {"Insert diskette 1 of 5 into the drive", "Insert diskette 2 of 5 into the drive",
          "Insert diskette 3 of 5 into the drive", "Insert diskette 4 of 5 (recovery diskette 1 of 2) into the drive",
          "Insert diskette 5 of 5 (recovery diskette 2 of 2) into the drive"},
         {"Diskette 1 of 5: report.doc Disk 1, read back and checked; label it: report.doc 1 of 5",
          "Diskette 2 of 5: report.doc Disk 2, read back and checked; label it: report.doc 2 of 5",
          "Diskette 3 of 5: report.doc Disk 3, report.doc and report.doc.sha256, read back and checked; label it: "
          "report.doc 3 of 5",
          "Diskette 4 of 5 (recovery diskette 1 of 2): " + r1
              + ", read back and checked; label it: report.doc 4 of 5 (recovery 1 of 2)",
          "Diskette 5 of 5 (recovery diskette 2 of 2): " + r2
              + ", read back and checked; label it: report.doc 5 of 5 (recovery 2 of 2)"},
         {{"report.doc Disk 1"}, {"report.doc Disk 2"}, {"report.doc Disk 3", "report.doc", "report.doc.sha256"}, {r1}, {r2}},
         "The set of report.doc is on 5 diskettes, 2 of them recovery diskettes, each read back and checked",
         "report.doc Disk 2"},
        {"three full pieces",
         3 * Full,
         {"Insert diskette 1 of 6 into the drive", "Insert diskette 2 of 6 into the drive",
          "Insert diskette 3 of 6 into the drive", "Insert diskette 4 of 6 into the drive",
          "Insert diskette 5 of 6 (recovery diskette 1 of 2) into the drive",
          "Insert diskette 6 of 6 (recovery diskette 2 of 2) into the drive"},
         {"Diskette 1 of 6: report.doc Disk 1, read back and checked; label it: report.doc 1 of 6",
          "Diskette 2 of 6: report.doc Disk 2, read back and checked; label it: report.doc 2 of 6",
          "Diskette 3 of 6: report.doc Disk 3 and report.doc, read back and checked; label it: report.doc 3 of 6",
          "Diskette 4 of 6: report.doc.sha256, read back and checked; label it: report.doc 4 of 6",
          "Diskette 5 of 6 (recovery diskette 1 of 2): " + f1
              + ", read back and checked; label it: report.doc 5 of 6 (recovery 1 of 2)",
          "Diskette 6 of 6 (recovery diskette 2 of 2): " + f2
              + ", read back and checked; label it: report.doc 6 of 6 (recovery 2 of 2)"},
         {{"report.doc Disk 1"}, {"report.doc Disk 2"}, {"report.doc Disk 3", "report.doc"}, {"report.doc.sha256"}, {f1}, {f2}},
         "The set of report.doc is on 6 diskettes, 2 of them recovery diskettes, each read back and checked",
         "report.doc Disk 3"},
    };
    int round = 0;
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        ++round;
        const std::string source = Source(layout.length, 7);
        std::vector<std::string> diskettes;
        ScriptedDrive person(desktop.Root() + "/drive");
        for (std::size_t n = 1; n <= layout.asked.size(); ++n) {
            // A recovery diskette on a volume of a 1.44 MB diskette's size: it fits there too.
            const std::size_t bytes = n + 2 > layout.asked.size() ? 1474560 : 4 << 20;
            diskettes.push_back(Diskette("r" + std::to_string(round) + "d" + std::to_string(n), bytes));
            person.Then(person.Insert(diskettes.back()));
        }
        RecordingLabel splitLabel;
        const ModKestrovane::Outcome split = SplitOntoDiskettes(WindowsPath(source), place, splitLabel, person, 2);
        ASSERT_TRUE(split.done) << split.reason << ::testing::PrintToString(person.told);
        EXPECT_EQ(person.asked, layout.asked);
        EXPECT_EQ(person.told, layout.told);
        EXPECT_TRUE(person.confirmed.empty());
        for (std::size_t d = 0; d < diskettes.size(); ++d)
            EXPECT_EQ(NamesIn(diskettes[d]), layout.onDiskettes[d]) << "diskette " << d + 1;
        EXPECT_EQ(splitLabel.Text(), ModKestrovane::SizeReport(layout.length) + "\r\n" + layout.status);
        EXPECT_TRUE(NamesIn(desktop.Desktop()).empty());  // nothing went to the desktop
        if (HaveFatTools()) {
            std::string why;
            for (const std::string& diskette : diskettes)
                EXPECT_TRUE(FitsOnAFatDiskette(diskette, desktop.Root() + "/image", why)) << diskette << ": " << why;
        } else {
            std::cout << "[ NOTE ] mkfs.fat or mcopy missing: the diskettes are not tried on a FAT image\n";
        }

        // Between them the diskettes hold the folder split's set, byte for byte: its pieces, its
        // recovery pieces and its checksum file, which lists them.
        const std::string gathered = Gathered(diskettes);
        const Files onDiskettes = FilesIn(gathered);
        const Files inFolder = FolderSplit(source, 2);
        EXPECT_EQ(onDiskettes.size(), inFolder.size());
        for (const auto& [name, bytes] : inFolder) {
            ASSERT_TRUE(onDiskettes.count(name)) << name;
            EXPECT_TRUE(onDiskettes.at(name) == bytes) << name << " differs from the folder split's";
        }

        // Gathered in one folder with a piece lost, the set still joins.
        fs::remove(gathered + "/" + layout.lost);
        RecordingLabel joinLabel;
        const ModKestrovane::Outcome join = ModKestrovane::JoinPieces(WindowsPath(gathered + "/report.doc"), joinLabel, boxes);
        ASSERT_TRUE(join.done) << join.reason;
        EXPECT_TRUE(ReadHostFile(gathered + "/report.doc") == PatternBytes(static_cast<std::size_t>(layout.length), 7));
        fs::remove_all(gathered);
    }
}

// A split run again takes each diskette that holds its files, recovery diskettes too, as done
// without writing it again; a recovery piece of the same name from another set goes only once
// the person says so.
TEST_F(DisketteRecoverySplit, ASplitRunAgainTakesAFinishedRecoveryDisketteAsDoneAndAsksOfAnotherSets)
{
    const std::int64_t length = 2 * Full + 10;
    const std::string source = Source(length, 1);
    const std::vector<std::string> diskettes = {Diskette("d1"), Diskette("d2"), Diskette("d3"), Diskette("d4"),
                                                Diskette("d5")};
    for (std::size_t n = 0; n < 4; ++n)
        drive.Then(drive.Insert(diskettes[n]));
    drive.Then([] { return Answer::Stop; });
    ASSERT_EQ(Split(source, 2).reason, "stopped at diskette 5 of 5 (recovery diskette 2 of 2)");
    const std::string r1 = RecoveryName(1, 2, length);
    const std::string r2 = RecoveryName(2, 2, length);
    ASSERT_EQ(NamesIn(diskettes[3]), (std::set<std::string>{r1}));
    const ino_t firstRecovery = IdentityOf(diskettes[3] + "/" + r1);

    ScriptedDrive again(desktop.Root() + "/drive");
    for (const std::string& diskette : diskettes)
        again.Then(again.Insert(diskette));
    ASSERT_TRUE(SplitOntoDiskettes(WindowsPath(source), place, label, again, 2).done) << ::testing::PrintToString(again.told);
    ASSERT_EQ(again.told.size(), 5u);
    EXPECT_EQ(again.told[0], "Diskette 1 of 5: report.doc Disk 1, read back and checked (there already); label it: "
                             "report.doc 1 of 5");
    EXPECT_EQ(again.told[3], "Diskette 4 of 5 (recovery diskette 1 of 2): " + r1
                                 + ", read back and checked (there already); label it: report.doc 4 of 5 (recovery 1 of 2)");
    EXPECT_EQ(again.told[4], "Diskette 5 of 5 (recovery diskette 2 of 2): " + r2
                                 + ", read back and checked; label it: report.doc 5 of 5 (recovery 2 of 2)");
    EXPECT_EQ(IdentityOf(diskettes[3] + "/" + r1), firstRecovery);
    EXPECT_TRUE(again.confirmed.empty());

    // Another file of the same name and length: its own pieces on fresh diskettes, then the
    // first set's recovery diskettes, whose recovery pieces have the names of its own.
    const std::string other = Source(length, 2);
    const std::vector<std::string> fresh = {Diskette("e1"), Diskette("e2"), Diskette("e3")};
    ScriptedDrive person(desktop.Root() + "/drive");
    for (const std::string& diskette : fresh)
        person.Then(person.Insert(diskette));
    person.Then(person.Insert(diskettes[3]));
    person.Then([] { return Answer::No; });
    person.Then(person.Insert(diskettes[3]));
    person.Then([] { return Answer::Ready; });
    person.Then(person.Insert(diskettes[4]));
    person.Then([] { return Answer::Ready; });
    ASSERT_TRUE(SplitOntoDiskettes(WindowsPath(other), place, label, person, 2).done)
        << ::testing::PrintToString(person.told);
    EXPECT_EQ(person.confirmed, (std::vector<std::string>{"the drive holds " + r1 + " of another set: replace it?",
                                                          "the drive holds " + r1 + " of another set: replace it?",
                                                          "the drive holds " + r2 + " of another set: replace it?"}));
    EXPECT_EQ(person.asked[3], "Insert diskette 4 of 5 (recovery diskette 1 of 2) into the drive");
    EXPECT_EQ(person.asked[4], "Insert diskette 4 of 5 (recovery diskette 1 of 2) into the drive");  // told no
    const Files folder = FolderSplit(other, 2);
    EXPECT_TRUE(ReadHostFile(diskettes[3] + "/" + r1) == folder.at(r1));
    EXPECT_TRUE(ReadHostFile(diskettes[4] + "/" + r2) == folder.at(r2));
}

// More pieces than K recovery pieces cover, or more recovery pieces than any set has: the split
// fails before the first question, for the folder split's reason, and says nothing else.
TEST_F(DisketteRecoverySplit, ASetTheRecoveryPiecesCannotCoverFailsBeforeTheFirstQuestion)
{
    const struct {
        int recoveryPieces;
        const char* reason;
    } cases[] = {
        {255, "too large for 255 recovery pieces: they cover at most 1 piece (1457644 bytes), and it makes 3; its 3 "
              "pieces take at most 253 recovery pieces"},
        {254, "too large for 254 recovery pieces: they cover at most 2 pieces (2915288 bytes), and it makes 3; its 3 "
              "pieces take at most 253 recovery pieces"},
        {256, "a set has at most 255 recovery pieces"},
        {-1, "a number of recovery pieces is 0 or more"},
    };
    const std::string source = Source(2 * Full + 10);
    const std::string diskette = Diskette("d1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.recoveryPieces);
        ScriptedDrive person(desktop.Root() + "/drive");
        person.Then(person.Insert(diskette));
        RecordingLabel refused;
        const ModKestrovane::Outcome split = SplitOntoDiskettes(WindowsPath(source), place, refused, person, c.recoveryPieces);
        EXPECT_FALSE(split.done);
        EXPECT_FALSE(split.cancelled);
        EXPECT_EQ(split.reason, std::string("report.doc: ") + c.reason);
        EXPECT_TRUE(person.asked.empty());
        EXPECT_TRUE(refused.texts.empty());  // not even the size report
        EXPECT_TRUE(NamesIn(diskette).empty());

        // The folder split gives the same reason, naming the source by its whole path.
        RecordingLabel folderLabel;
        RecordingMessageBoxes folderBoxes;
        const ModKestrovane::Outcome folder =
            ModKestrovane::SplitIntoPieces(WindowsPath(source), folderLabel, folderBoxes, nullptr, c.recoveryPieces);
        EXPECT_EQ(folder.reason, source + ": " + c.reason);
    }
}

// The rules of the count at their edges: an empty file gets no recovery piece; a checksum file
// that lists recovery pieces may find no room beside a last piece where one without would;
// a diskette smaller than a 1.44 MB one cannot hold a recovery piece, and still sends the
// checksum file on to one more after the recovery diskettes.
TEST_F(DisketteRecoverySplit, TheCountHoldsAtItsEdges)
{
    // An empty file: its marker alone, as without recovery pieces.
    const std::string empty = Diskette("empty");
    drive.Then(drive.Insert(empty));
    ASSERT_TRUE(Split(Source(0), 2).done) << ::testing::PrintToString(drive.told);
    EXPECT_EQ(drive.asked, (std::vector<std::string>{"Insert diskette 1 of 1 into the drive"}));
    EXPECT_EQ(NamesIn(empty), (std::set<std::string>{"report.doc"}));
    EXPECT_EQ(label.Text(), ModKestrovane::SizeReport(0) + "\r\nThe set of report.doc is on 1 diskette, each read back "
                                                           "and checked");

    // A last piece of 2,846 clusters leaves a 1.44 MB diskette one cluster, which holds the
    // checksum file of one piece, but not once it lists a recovery piece: that goes alone.
    const std::int64_t lastPiece = 2846 * 512;
    ASSERT_LE(ModKestrovane::SetChecksumLength("report.doc", 1), 512);
    ASSERT_GT(ModKestrovane::SetChecksumLength("report.doc", 1, {1, lastPiece}), 512);
    const std::vector<std::string> three = {Diskette("t1"), Diskette("t2"), Diskette("t3")};
    ScriptedDrive person(desktop.Root() + "/drive");
    for (const std::string& diskette : three)
        person.Then(person.Insert(diskette));
    RecordingLabel threeLabel;
    ASSERT_TRUE(SplitOntoDiskettes(WindowsPath(Source(lastPiece)), place, threeLabel, person, 1).done)
        << ::testing::PrintToString(person.told);
    EXPECT_EQ(person.asked, (std::vector<std::string>{"Insert diskette 1 of 3 into the drive",
                                                      "Insert diskette 2 of 3 into the drive",
                                                      "Insert diskette 3 of 3 (recovery diskette 1 of 1) into the drive"}));
    EXPECT_EQ(NamesIn(three[0]), (std::set<std::string>{"report.doc Disk 1", "report.doc"}));
    EXPECT_EQ(NamesIn(three[1]), (std::set<std::string>{"report.doc.sha256"}));
    EXPECT_EQ(NamesIn(three[2]), (std::set<std::string>{RecoveryName(1, 1, lastPiece)}));
    ASSERT_FALSE(threeLabel.texts.empty());
    EXPECT_EQ(threeLabel.texts.front(), ModKestrovane::SizeReport(lastPiece) + "\r\nreport.doc.sha256 needs one more "
                                                                                "diskette");

    // Two clusters left beside the last piece hold the checksum file with its recovery piece
    // listed, but a smaller diskette has no room for it there: it goes on one more, after the
    // recovery diskette. A diskette too small for a recovery piece is refused.
    const std::int64_t shorter = 2845 * 512;
    ASSERT_LE(ModKestrovane::SetChecksumLength("report.doc", 1, {1, shorter}), 1024);
    const std::string small = Diskette("small", 356 * 4096);
    const std::string tiny = Diskette("tiny", 1 << 20);
    const std::string recovery = Diskette("recovery", 1474560);
    const std::string oneMore = Diskette("one more");
    ScriptedDrive small1(desktop.Root() + "/drive");
    for (const std::string& diskette : {small, tiny, recovery, oneMore})
        small1.Then(small1.Insert(diskette));
    RecordingLabel oneLabel;
    const ModKestrovane::Outcome split = SplitOntoDiskettes(WindowsPath(Source(shorter)), place, oneLabel, small1, 1);
    ASSERT_TRUE(split.done) << split.reason << ::testing::PrintToString(small1.told);
    EXPECT_EQ(small1.asked, (std::vector<std::string>{"Insert diskette 1 of 2 into the drive",
                                                      "Insert diskette 2 of 2 (recovery diskette 1 of 1) into the drive",
                                                      "Insert diskette 2 of 2 (recovery diskette 1 of 1) into the drive",
                                                      "Insert one more diskette (for report.doc.sha256) into the drive"}));
    const std::string r = RecoveryName(1, 1, shorter);
    EXPECT_EQ(small1.told,
              (std::vector<std::string>{
                  "The diskette in the drive is smaller than a 1.44 MB one: report.doc.sha256 does not fit beside "
                  "report.doc Disk 1 on it, and goes on one more diskette",
                  "Diskette 1 of 2: report.doc Disk 1 and report.doc, read back and checked; label it: report.doc 1 of 2",
                  "The diskette in the drive holds only 1,048,576 bytes, and diskette 2 of 2 (recovery diskette 1 of 1) "
                  "needs 1,458,176: insert a 1.44 MB one",
                  "Diskette 2 of 2 (recovery diskette 1 of 1): " + r
                      + ", read back and checked; label it: report.doc 2 of 2 (recovery 1 of 1)",
                  "One more diskette: report.doc.sha256, read back and checked; label it: report.doc checksum"}));
    EXPECT_TRUE(NamesIn(tiny).empty());
    EXPECT_EQ(NamesIn(recovery), (std::set<std::string>{r}));
    EXPECT_EQ(oneLabel.Text(), ModKestrovane::SizeReport(shorter) + "\r\nThe set of report.doc is on 3 diskettes, 1 of "
                                                                       "them a recovery diskette, each read back and checked");
}

}  // namespace

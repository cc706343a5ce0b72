// The join and the check from diskettes of a set with recovery pieces, driven as a person drives
// them: a diskette lost or reading wrong, a recovery diskette inserted in its place, the last
// diskette lost, too much lost, a join stopped and taken up again.
#include "DisketteModeFixture.h"

namespace {

using ModKestrovane::RecoveryShape;
using ModKestrovane::SetLayout;

// The diskettes of a set with recovery pieces, as the split onto diskettes lays them out: piece
// n on diskette n, the marker and the checksum file beside the last piece, then one recovery
// piece on each of K diskettes more.
struct DisketteSet {
    std::vector<std::string> pieces;    // diskette n holds piece n + 1
    std::vector<std::string> recovery;  // diskette j holds recovery piece j + 1
    Bytes file;
    RecoveryShape shape;

    const std::string& Last() const { return pieces.back(); }
    std::string RecoveryName(int number) const { return SetLayout("report.doc").Recovery(number, shape); }
};

class DisketteRecoveryJoin : public DisketteMode {
protected:
    // The set of a file of that length, split with K recovery pieces into the output folder and
    // each file copied onto its own diskette.
    DisketteSet SplitWithRecovery(std::int64_t length, int k, std::uint32_t seed = 1, const std::string& prefix = "")
    {
        DisketteSet set;
        const std::string source = Source(length, seed);
        set.file = ReadHostFile(source);
        set.shape = {k, length};
        const ModKestrovane::Outcome split = ModKestrovane::SplitIntoPieces(WindowsPath(source), label, boxes, nullptr, k);
        EXPECT_TRUE(split.done) << split.reason;
        const std::string output = desktop.OutputFolder();
        const SetLayout layout("report.doc");
        const auto n = static_cast<int>(SetLayout::PieceCount(length));
        for (int number = 1; number <= n; ++number) {
            set.pieces.push_back(Diskette(prefix + "d" + std::to_string(number)));
            fs::copy_file(output + "/" + layout.Piece(number), set.pieces.back() + "/" + layout.Piece(number));
        }
        fs::copy_file(output + "/report.doc", set.Last() + "/report.doc");
        fs::copy_file(output + "/report.doc.sha256", set.Last() + "/report.doc.sha256");
        for (int number = 1; number <= k; ++number) {
            set.recovery.push_back(Diskette(prefix + "r" + std::to_string(number)));
            fs::copy_file(output + "/" + set.RecoveryName(number), set.recovery.back() + "/" + set.RecoveryName(number));
        }
        fs::remove_all(output);
        return set;
    }

    // A copy of a diskette on a fresh one, with one byte of a file changed.
    std::string ChangedCopy(const std::string& diskette, const std::string& name, const std::string& copyName)
    {
        const std::string copy = Diskette(copyName);
        for (const std::string& file : NamesIn(diskette))
            fs::copy_file(diskette + "/" + file, copy + "/" + file);
        Bytes bytes = ReadHostFile(copy + "/" + name);
        bytes[1000] ^= 0x40;
        WriteHostFile(copy + "/" + name, bytes);
        return copy;
    }

    // The join of copy/report.doc, the person inserting those diskettes in turn (an empty name
    // stands for Enter with the diskette left in), then q.
    ModKestrovane::Outcome JoinInserting(const std::vector<std::string>& diskettes, ScriptedDrive& person,
                                         const std::string& container)
    {
        for (const std::string& diskette : diskettes) {
            if (diskette.empty())
                person.Then([] { return Answer::Ready; });
            else
                person.Then(person.Insert(diskette));
        }
        person.Then([] { return Answer::Stop; });
        return JoinFromDiskettes(WindowsPath(container), place, label, boxes, nullptr, person);
    }

    static bool Said(const std::vector<std::string>& lines, const std::string& line)
    {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

constexpr const char* Joined = "The Files have been successfully joined";

// A piece diskette never inserted, or one whose piece reads wrong: a recovery diskette stands in
// for it, the questions say so, and the file is rebuilt byte for byte, its status naming the
// piece a person knows.
TEST_F(DisketteRecoveryJoin, ARecoveryDisketteStandsInForALostOrBadPieceDiskette)
{
    const DisketteSet set = SplitWithRecovery(3 * Full + 500, 2);
    const std::string rebuilt2 = "report.doc Disk 2 was rebuilt from the recovery pieces";
    const std::string bad2 = "report.doc Disk 2 on the drive does not match report.doc.sha256: clean the drive and "
                             "insert it again, or insert a recovery diskette in its place, or q";
    const FlippingDrive flipping(" Disk 2");
    ASSERT_TRUE(flipping.Available()) << flipping.Why();
    fs::copy_file(set.pieces[1] + "/report.doc Disk 2", flipping.Backing() + "/report.doc Disk 2");
    const std::string changed = ChangedCopy(set.pieces[1], "report.doc Disk 2", "changed d2");
    const struct {
        const char* what;
        std::vector<std::string> inserted;
        std::vector<std::string> asked;  // after the first question
        std::vector<std::string> told;   // among what is told
        std::string status;
    } cases[] = {
        {"diskette 2 lost",
         {set.Last(), set.pieces[0], set.recovery[1], set.pieces[2]},
         {"Insert a diskette with report.doc Disk 1, 2 or 3, or a recovery diskette (3 still needed) into the drive",
          "Insert a diskette with report.doc Disk 2 or 3, or a recovery diskette (2 still needed) into the drive",
          "Insert a diskette with report.doc Disk 2 or 3, or a recovery diskette (1 still needed) into the drive"},
         {"report.doc Disk 4: read and checked", "report.doc Disk 1: read and checked",
          set.RecoveryName(2) + ": read and checked", "report.doc Disk 3: read and checked"},
         std::string(Joined) + "\r\n" + rebuilt2},
        {"diskettes 2 and 3 lost",
         {set.recovery[0], set.Last(), set.recovery[1], set.recovery[0], set.pieces[0]},
         {"Insert the last diskette of report.doc (the one with report.doc.sha256) into the drive",
          "Insert a diskette with report.doc Disk 1, 2 or 3, or a recovery diskette (3 still needed) into the drive",
          "Insert a diskette with report.doc Disk 1, 2 or 3, or a recovery diskette (2 still needed) into the drive",
          "Insert a diskette with report.doc Disk 1, 2 or 3 (1 still needed) into the drive"},
         {"the drive holds " + set.RecoveryName(1) + ", not the last diskette of report.doc (the one with "
          "report.doc.sha256): insert it, or press Enter again to join without it"},
         std::string(Joined) + "\r\nreport.doc Disk 2 and report.doc Disk 3 were rebuilt from the recovery pieces"},
        {"a changed byte",
         {set.Last(), changed, set.pieces[0], set.recovery[0], set.pieces[2]},
         {"Insert a diskette with report.doc Disk 1, 2 or 3, or a recovery diskette (3 still needed) into the drive",
          "Insert a diskette with report.doc Disk 1, 2 or 3, or a recovery diskette (3 still needed) into the drive",
          "Insert a diskette with report.doc Disk 2 or 3, or a recovery diskette (2 still needed) into the drive",
          "Insert a diskette with report.doc Disk 2 or 3, or a recovery diskette (1 still needed) into the drive"},
         {bad2},
         std::string(Joined) + "\r\n" + rebuilt2},
        {"a drive that reads wrong",
         {set.Last(), flipping.Folder(), set.pieces[0], set.recovery[1], set.pieces[2]},
         {"Insert a diskette with report.doc Disk 1, 2 or 3, or a recovery diskette (3 still needed) into the drive",
          "Insert a diskette with report.doc Disk 1, 2 or 3, or a recovery diskette (3 still needed) into the drive",
          "Insert a diskette with report.doc Disk 2 or 3, or a recovery diskette (2 still needed) into the drive",
          "Insert a diskette with report.doc Disk 2 or 3, or a recovery diskette (1 still needed) into the drive"},
         {bad2},
         std::string(Joined) + "\r\n" + rebuilt2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string copy = Folder(std::string("copy ") + c.what);
        ScriptedDrive person(desktop.Root() + "/drive");
        const ModKestrovane::Outcome join = JoinInserting(c.inserted, person, copy + "/report.doc");
        ASSERT_TRUE(join.done) << join.reason << ::testing::PrintToString(person.told);
        EXPECT_TRUE(ReadHostFile(copy + "/report.doc") == set.file);
        std::vector<std::string> asked = {
            "Insert the last diskette of report.doc (the one with report.doc.sha256) into the drive"};
        asked.insert(asked.end(), c.asked.begin(), c.asked.end());
        EXPECT_EQ(person.asked, asked);
        for (const std::string& line : c.told)
            EXPECT_TRUE(Said(person.told, line)) << line << "\n" << ::testing::PrintToString(person.told);
        EXPECT_EQ(label.Text(), c.status);
        EXPECT_EQ(NamesIn(copy), (std::set<std::string>{"report.doc"}));  // nothing gathered stays
        for (const std::string& line : person.told)
            EXPECT_EQ(line.find("~kv"), std::string::npos) << line;
    }
}

// The last diskette (the marker and the checksum file) lost: the others, one of them inserted
// first and the offer to go on without it taken; a recovery piece's name tells how many pieces
// there are; with one more diskette than a rebuild needs the rebuild compares, and without it
// the person goes on by leaving the diskette in. A set without recovery pieces cannot be joined
// so, and the person is told why.
TEST_F(DisketteRecoveryJoin, WithoutTheLastDisketteTheRecoveryPiecesNamesTellTheSet)
{
    const std::string notTheLast = "the drive holds report.doc Disk 1, not the last diskette of report.doc (the one "
                                   "with report.doc.sha256): insert it, or press Enter again to join without it";
    const std::string enough = "Enough diskettes of report.doc are read to rebuild it, but without report.doc.sha256 "
                               "nothing was checked: insert one more of them, so that the rebuild can compare them "
                               "(or leave the diskette in the drive to join without)";
    const std::string status = std::string(Joined) + "\r\nreport.doc Disk 3 was rebuilt from the recovery pieces"
                               "\r\nreport.doc.sha256 is missing: the set was joined by its recovery pieces' names";
    for (const int k : {1, 2}) {
        SCOPED_TRACE("K = " + std::to_string(k));
        const std::string prefix = "k" + std::to_string(k) + " ";
        const DisketteSet set = SplitWithRecovery(2 * Full + 700, k, 2, prefix);
        const std::string copy = Folder(prefix + "copy");
        ScriptedDrive person(desktop.Root() + "/drive");
        // K = 1: no member is left to compare with, and the person goes on without.
        const std::string last = k == 1 ? "" : set.recovery[1];
        const ModKestrovane::Outcome join
            = JoinInserting({set.pieces[0], "", set.recovery[0], set.pieces[1], last}, person, copy + "/report.doc");
        ASSERT_TRUE(join.done) << join.reason << ::testing::PrintToString(person.told);
        EXPECT_TRUE(ReadHostFile(copy + "/report.doc") == set.file);
        const std::string stillNeeded = k == 1 ? "Insert a diskette with report.doc Disk 2 or 3 (1 still needed) into the drive"
                                               : "Insert a diskette with report.doc Disk 2 or 3, or a recovery diskette (1 "
                                                 "still needed) into the drive";
        EXPECT_EQ(person.asked,
                  (std::vector<std::string>{
                      "Insert the last diskette of report.doc (the one with report.doc.sha256) into the drive",
                      "Insert the last diskette of report.doc (the one with report.doc.sha256) into the drive",
                      "Insert a recovery diskette of report.doc, or a diskette with another piece of it, into the drive",
                      stillNeeded, enough}));
        std::vector<std::string> told = {notTheLast, "report.doc Disk 1: read", set.RecoveryName(1) + ": read",
                                         "report.doc Disk 2: read"};
        if (k == 2)
            told.push_back(set.RecoveryName(2) + ": read");
        EXPECT_EQ(person.told, told);
        EXPECT_EQ(label.Text(), status);
        EXPECT_EQ(NamesIn(copy), (std::set<std::string>{"report.doc"}));  // the marker made, nothing else left
    }

    // Without recovery pieces, nothing tells how many pieces there are.
    const DisketteSet plain = SplitWithRecovery(2 * Full + 700, 0, 3, "plain ");
    const std::string copy = Folder("plain copy");
    ScriptedDrive person(desktop.Root() + "/drive");
    const ModKestrovane::Outcome join = JoinInserting({plain.pieces[0], "", plain.pieces[1], ""}, person, copy + "/report.doc");
    EXPECT_TRUE(join.cancelled);
    EXPECT_TRUE(Said(person.told,
                     "Without the last diskette of report.doc (the one with report.doc.sha256), only a recovery "
                     "piece's name tells how many pieces it has: insert a recovery diskette of it, or q (a set split "
                     "without recovery pieces cannot be joined without its last diskette)"))
        << ::testing::PrintToString(person.told);
    EXPECT_TRUE(NamesIn(copy).empty());
}

// Without the checksum file nothing is checked as it is read: the rebuild holds the members to
// each other, and refuses them when they do not agree rather than make a wrong file.
TEST_F(DisketteRecoveryJoin, WithoutTheChecksumFileMembersThatDoNotAgreeAreRefused)
{
    const DisketteSet set = SplitWithRecovery(2 * Full + 700, 2);
    const std::string changed = ChangedCopy(set.pieces[0], "report.doc Disk 1", "changed d1");
    const std::string copy = Folder("copy");
    const std::string container = copy + "/report.doc";
    WriteHostFile(container, PatternBytes(77, 9));  // what the file held before
    ScriptedDrive person(desktop.Root() + "/drive");
    const ModKestrovane::Outcome join
        = JoinInserting({changed, "", set.recovery[0], set.pieces[1], set.recovery[1]}, person, container);
    EXPECT_FALSE(join.done);
    EXPECT_FALSE(join.cancelled);
    EXPECT_NE(join.reason.find("the files of the set at hand do not agree with each other"), std::string::npos)
        << join.reason;
    EXPECT_EQ(join.reason.find("~kv"), std::string::npos) << join.reason;
    EXPECT_TRUE(ReadHostFile(container) == PatternBytes(77, 9));
    EXPECT_EQ(NamesIn(copy), (std::set<std::string>{"report.doc"}));
}

// More lost than the recovery pieces rebuild: the join cannot go on, and a stop names what it
// lacked and leaves the file as it was; what was read is kept for a join that has the rest.
TEST_F(DisketteRecoveryJoin, MoreLostThanTheRecoveryPiecesRebuildChangesNothing)
{
    const DisketteSet set = SplitWithRecovery(3 * Full + 500, 1);
    const std::string copy = Folder("copy");
    const std::string container = copy + "/report.doc";
    WriteHostFile(container, PatternBytes(77, 9));
    ScriptedDrive person(desktop.Root() + "/drive");
    // Diskettes 2 and 3 lost, and of the one recovery diskette there is no more to do.
    const ModKestrovane::Outcome join = JoinInserting({set.Last(), set.pieces[0], set.recovery[0], ""}, person, container);
    EXPECT_TRUE(join.cancelled);
    EXPECT_EQ(join.reason, "stopped; report.doc Disk 2 and 3 were not read: 1 more of them is needed to rebuild report.doc");
    EXPECT_EQ(person.asked.back(), "Insert a diskette with report.doc Disk 2 or 3 (1 still needed) into the drive");
    EXPECT_TRUE(Said(person.told, "the drive holds none of the pieces still needed"));
    EXPECT_TRUE(ReadHostFile(container) == PatternBytes(77, 9));
    EXPECT_EQ(NamesIn(copy),
              (std::set<std::string>{"report.doc", "report.doc (gathered) Disk 1", "report.doc (gathered) Disk 4",
                                     "report.doc (gathered) " + set.RecoveryName(1).substr(11),
                                     "report.doc (gathered).sha256"}));
}

// A recovery piece that does not match its line is refused and named, as a piece is, and
// another diskette of the set takes its place.
TEST_F(DisketteRecoveryJoin, ARecoveryDisketteThatDoesNotMatchIsRefusedAndNamed)
{
    const DisketteSet set = SplitWithRecovery(3 * Full + 500, 2);
    const std::string changed = ChangedCopy(set.recovery[0], set.RecoveryName(1), "changed r1");
    const std::string copy = Folder("copy");
    ScriptedDrive person(desktop.Root() + "/drive");
    const ModKestrovane::Outcome join
        = JoinInserting({set.Last(), set.pieces[0], changed, set.recovery[1], set.pieces[2]}, person, copy + "/report.doc");
    ASSERT_TRUE(join.done) << join.reason;
    EXPECT_TRUE(Said(person.told, set.RecoveryName(1) + " on the drive does not match report.doc.sha256: clean the "
                                  "drive and insert it again, or insert another diskette of the set, or q"))
        << ::testing::PrintToString(person.told);
    EXPECT_FALSE(Said(person.told, set.RecoveryName(1) + ": read and checked"));
    EXPECT_TRUE(ReadHostFile(copy + "/report.doc") == set.file);
    EXPECT_EQ(label.Text(), std::string(Joined) + "\r\nreport.doc Disk 2 was rebuilt from the recovery pieces");

    // A recovery piece of another set of the same name is no stand-in either.
    const DisketteSet other = SplitWithRecovery(Full + 10, 1, 5, "other ");
    ScriptedDrive again(desktop.Root() + "/drive");
    const ModKestrovane::Outcome stopped = JoinInserting({set.Last(), other.recovery[0]}, again, Folder("copy 2") + "/report.doc");
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_TRUE(Said(again.told, other.RecoveryName(1) + " on the drive is of another set: report.doc.sha256 lists "
                                 "other recovery pieces; insert a diskette of this set, or q"))
        << ::testing::PrintToString(again.told);
}

// A join that stops keeps the pieces and recovery pieces it read, which sha256sum checks; the
// next asks only for the rest, and rebuilds from them.
TEST_F(DisketteRecoveryJoin, AJoinThatStopsKeepsRecoveryPiecesAndTheNextAsksOnlyForTheRest)
{
    const DisketteSet set = SplitWithRecovery(2 * Full + 700, 2);
    const std::string copy = Folder("copy");
    const std::string container = copy + "/report.doc";
    const std::string keptRecovery = "report.doc (gathered) " + set.RecoveryName(1).substr(11);
    ScriptedDrive person(desktop.Root() + "/drive");
    const ModKestrovane::Outcome stopped = JoinInserting({set.Last(), set.recovery[0]}, person, container);
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_EQ(person.told.back(), "Kept beside report.doc for the next join from diskettes, which asks only for the "
                                  "others: report.doc (gathered) Disk 3, and " + keptRecovery);
    EXPECT_EQ(NamesIn(copy), (std::set<std::string>{"report.doc (gathered) Disk 3", keptRecovery,
                                                     "report.doc (gathered).sha256"}));
    const CommandResult check
        = RunCommand("cd " + ShellQuoted(copy) + " && sha256sum -c 'report.doc (gathered).sha256' 2>/dev/null");
    EXPECT_NE(check.output.find("report.doc (gathered) Disk 3: OK\n"), std::string::npos) << check.output;
    EXPECT_NE(check.output.find(keptRecovery + ": OK\n"), std::string::npos) << check.output;

    ScriptedDrive again(desktop.Root() + "/drive");
    const ModKestrovane::Outcome join = JoinInserting({set.Last(), set.pieces[1]}, again, container);
    ASSERT_TRUE(join.done) << join.reason << ::testing::PrintToString(again.told);
    EXPECT_EQ(again.told[0], "report.doc Disk 3, and " + set.RecoveryName(1) + ": kept by a join before, and checked");
    EXPECT_EQ(again.asked,
              (std::vector<std::string>{
                  "Insert the last diskette of report.doc (the one with report.doc.sha256) into the drive",
                  "Insert a diskette with report.doc Disk 1 or 2, or a recovery diskette (1 still needed) into the drive"}));
    EXPECT_TRUE(ReadHostFile(container) == set.file);
    EXPECT_EQ(label.Text(), std::string(Joined) + "\r\nreport.doc Disk 1 was rebuilt from the recovery pieces");
    EXPECT_EQ(NamesIn(copy), (std::set<std::string>{"report.doc"}));
}

// The check from the diskettes reads every one it is given, names each piece and recovery piece
// missing or damaged with its diskette, and says whether the good ones rebuild the set; it
// writes nothing.
TEST_F(DisketteRecoveryJoin, TheCheckNamesTheBadDiskettesAndWhetherTheSetCanBeRebuilt)
{
    const DisketteSet set = SplitWithRecovery(3 * Full + 500, 2);
    const std::string changed = ChangedCopy(set.pieces[1], "report.doc Disk 2", "changed d2");
    const std::string changedRecovery = ChangedCopy(set.recovery[1], set.RecoveryName(2), "changed r2");
    const std::string copy = Folder("copy");
    const struct {
        const char* what;
        std::vector<std::string> inserted;  // then Enter with the last one left in
        std::vector<std::string> problems;
        int piecesMatched;
        int recoveryMatched;
        std::string verdict;
        std::string lastAsked;  // where the person ended the check
    } cases[] = {
        {"all good",
         {set.Last(), set.recovery[1], set.pieces[0], set.pieces[1], set.pieces[2], set.recovery[0]},
         {},
         4,
         2,
         "",
         "Insert a recovery diskette of report.doc (1 not read yet) into the drive (to end the check with what was "
         "read, leave the diskette in)"},
        {"a bad piece and a lost recovery piece",
         {set.Last(), set.pieces[0], changed, set.recovery[1], set.pieces[2]},
         {"report.doc Disk 2 does not match report.doc.sha256 (diskette 2)",
          set.RecoveryName(1) + " is missing (recovery diskette 1 was not read)"},
         3,
         1,
         "the set can be rebuilt: 2 of its 6 files are missing or damaged, and its 2 recovery pieces rebuild any 2; a "
         "join from the diskettes rebuilds what is missing or damaged",
         "Insert a recovery diskette of report.doc (1 not read yet) into the drive (to end the check with what was "
         "read, leave the diskette in)"},
        {"too much bad",
         {set.Last(), changed, changedRecovery, set.recovery[0]},
         {"report.doc Disk 1 is missing (diskette 1 was not read)",
          "report.doc Disk 2 does not match report.doc.sha256 (diskette 2)",
          "report.doc Disk 3 is missing (diskette 3 was not read)",
          set.RecoveryName(2) + " does not match report.doc.sha256 (recovery diskette 2)"},
         1,
         1,
         "the set cannot be rebuilt: 4 of its 6 files are missing or damaged, and its 2 recovery pieces rebuild at "
         "most 2",
         "Insert a diskette with report.doc Disk 1 or 3 (2 not read yet) into the drive (to end the check with what "
         "was read, leave the diskette in)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedDrive person(desktop.Root() + "/drive");
        for (const std::string& diskette : c.inserted)
            person.Then(person.Insert(diskette));
        person.Then([] { return Answer::Ready; });
        const ModKestrovane::SetCheck check = VerifyFromDiskettes(WindowsPath(copy + "/report.doc"), place, person);
        EXPECT_TRUE(check.hasRecovery);
        EXPECT_FALSE(check.stopped);
        EXPECT_EQ(check.matched, c.problems.empty());
        EXPECT_EQ(check.problems, c.problems);
        EXPECT_EQ(check.piecesListed, 4);
        EXPECT_EQ(check.recoveryListed, 2);
        EXPECT_EQ(check.piecesMatched, c.piecesMatched);
        EXPECT_EQ(check.recoveryMatched, c.recoveryMatched);
        EXPECT_EQ(check.rebuildable, c.piecesMatched + c.recoveryMatched >= 4);
        EXPECT_EQ(check.verdict, c.verdict);
        EXPECT_EQ(person.asked.back(), c.lastAsked);
        EXPECT_TRUE(NamesIn(copy).empty());
    }
}

}  // namespace

// The diskette mode, driven as a person drives it: each question answered, and the "diskette"
// in the drive swapped in between. The drive is a link that points at the diskette in it: a
// folder of its own for each diskette (or a small tmpfs, for a full one), or nothing at all.
// Each diskette's files are then copied onto a fresh FAT12 image of a 1.44 MB diskette, where
// they must fit.
#include "DisketteModeFixture.h"

#include <cstdio>

namespace {

// A file of three full pieces: on 1.44 MB diskettes its checksum file needs a fourth, and the
// count says so from the first question on, so every label stays right, even though these
// diskettes would have room for it beside the last piece.
TEST_F(DisketteMode, SplitFillsEachDisketteAndJoinTakesThemInAnyOrder)
{
    const std::string source = Source(3 * Full);
    std::vector<std::string> diskettes;
    for (int n = 1; n <= 4; ++n) {
        diskettes.push_back(Diskette("diskette" + std::to_string(n)));
        drive.Then(drive.Insert(diskettes.back()));
    }
    const ModKestrovane::Outcome split = Split(source);
    ASSERT_TRUE(split.done) << split.reason;
    EXPECT_EQ(drive.asked, (std::vector<std::string>{"Insert diskette 1 of 4 into the drive",
                                                     "Insert diskette 2 of 4 into the drive",
                                                     "Insert diskette 3 of 4 into the drive",
                                                     "Insert diskette 4 of 4 into the drive"}));
    EXPECT_EQ(drive.told,
              (std::vector<std::string>{
                  "Diskette 1 of 4: report.doc Disk 1, read back and checked; label it: report.doc 1 of 4",
                  "Diskette 2 of 4: report.doc Disk 2, read back and checked; label it: report.doc 2 of 4",
                  "Diskette 3 of 4: report.doc Disk 3 and report.doc, read back and checked; label it: report.doc 3 of 4",
                  "Diskette 4 of 4: report.doc.sha256, read back and checked; label it: report.doc 4 of 4"}));
    EXPECT_EQ(NamesIn(diskettes[0]), (std::set<std::string>{"report.doc Disk 1"}));
    EXPECT_EQ(NamesIn(diskettes[1]), (std::set<std::string>{"report.doc Disk 2"}));
    EXPECT_EQ(NamesIn(diskettes[2]), (std::set<std::string>{"report.doc Disk 3", "report.doc"}));
    EXPECT_EQ(NamesIn(diskettes[3]), (std::set<std::string>{"report.doc.sha256"}));
    EXPECT_EQ(label.Text(), "The length of the selcted file is 4372932 bytes\r\n This will require 3.00 Disks\r\n"
                            "The set of report.doc is on 4 diskettes, each read back and checked");
    EXPECT_TRUE(NamesIn(desktop.Desktop()).empty());  // nothing went to the desktop
    // A 1.44 MB diskette holds each of them.
    if (HaveFatTools()) {
        std::string why;
        for (const std::string& diskette : diskettes)
            EXPECT_TRUE(FitsOnAFatDiskette(diskette, desktop.Root() + "/image", why)) << diskette << ": " << why;
    }

    // The join: the last diskette first, then the others in any order.
    const std::string target = desktop.Root() + "/copy/report.doc";
    fs::create_directory(desktop.Root() + "/copy");
    ScriptedDrive& person = drive;
    person.asked.clear();
    for (const std::size_t d : {3u, 2u, 1u, 0u})
        person.Then(person.Insert(diskettes[d]));
    const ModKestrovane::Outcome join = Join(target);
    ASSERT_TRUE(join.done) << join.reason;
    EXPECT_EQ(person.asked,
              (std::vector<std::string>{
                  "Insert the last diskette of report.doc (the one with report.doc.sha256) into the drive",
                  "Insert a diskette with report.doc Disk 1, 2 and 3 (3 still needed) into the drive",
                  "Insert a diskette with report.doc Disk 1 and 2 (2 still needed) into the drive",
                  "Insert a diskette with report.doc Disk 1 (1 still needed) into the drive"}));
    EXPECT_TRUE(ReadHostFile(target) == PatternBytes(static_cast<std::size_t>(3 * Full)));
    EXPECT_EQ(label.Text(), "The Files have been successfully joined");
    EXPECT_EQ(NamesIn(desktop.Root() + "/copy"), (std::set<std::string>{"report.doc"}));  // nothing gathered stays
}

// An empty mount point, a diskette not mounted or unmounted since, is a folder of the disk
// below: the split and the join say so and ask again, and write nothing there.
TEST_F(DisketteMode, AFolderWithNoDisketteMountedOnItIsRefusedAndNothingIsWrittenThere)
{
    const std::string emptyMountPoint = Folder("floppy");
    const std::string diskette = Diskette("d1");
    drive.Then(drive.Insert(emptyMountPoint));
    drive.Then(drive.Insert(diskette));
    const ModKestrovane::Outcome split = Split(Source(1000));
    ASSERT_TRUE(split.done) << split.reason;
    EXPECT_EQ(drive.asked, (std::vector<std::string>{"Insert diskette 1 of 1 into the drive",
                                                     "Insert diskette 1 of 1 into the drive"}));
    ASSERT_FALSE(drive.told.empty());
    EXPECT_EQ(drive.told[0], "No diskette is mounted at the drive: mount diskette 1 of 1 there");
    EXPECT_TRUE(NamesIn(emptyMountPoint).empty());
    EXPECT_EQ(NamesIn(diskette), (std::set<std::string>{"report.doc Disk 1", "report.doc", "report.doc.sha256"}));

    // The set copied where no diskette is: a join does not take it from there.
    for (const std::string& name : NamesIn(diskette))
        fs::copy_file(diskette + "/" + name, emptyMountPoint + "/" + name);
    const std::string copy = Folder("copy");
    ScriptedDrive person(desktop.Root() + "/drive");
    person.Then(person.Insert(emptyMountPoint));
    person.Then([] { return Answer::Stop; });
    const ModKestrovane::Outcome join = JoinFromDiskettes(WindowsPath(copy + "/report.doc"), place, label, boxes, nullptr, person);
    EXPECT_TRUE(join.cancelled);
    EXPECT_EQ(person.told, (std::vector<std::string>{"No diskette is mounted at the drive: mount one there"}));
    EXPECT_TRUE(NamesIn(copy).empty());
}

TEST_F(DisketteMode, AMissingOrFullDisketteIsRefusedWithWhyAndAskedForAgain)
{
    const std::string source = Source(1000);
    SmallDisk full(1474560);  // a tmpfs of a diskette's size, in pages of 4,096 bytes
    if (full.Available())
        WriteHostFile(full.Folder() + "/old.txt", PatternBytes(1474560));
    const std::string good = Diskette("good");
    drive.Then(drive.Insert(desktop.Root() + "/nothing"));  // an empty drive
    if (full.Available())
        drive.Then(drive.Insert(full.Folder()));
    drive.Then(drive.Insert(good));

    const ModKestrovane::Outcome split = Split(source);
    ASSERT_TRUE(split.done) << split.reason;
    EXPECT_EQ(drive.asked.size(), full.Available() ? 3u : 2u);
    ASSERT_FALSE(drive.told.empty());
    EXPECT_EQ(drive.told[0], "There is no diskette in the drive (No such file or directory): insert diskette 1 of 1");
    if (full.Available()) {
        EXPECT_EQ(drive.told[1], "The diskette in the drive has 0 bytes free, and diskette 1 of 1 needs 8,192: insert "
                                 "an empty one");
        EXPECT_EQ(NamesIn(full.Folder()), (std::set<std::string>{"old.txt"}));
    } else {
        std::cout << "[ NOTE ] no tmpfs can be mounted here (root only): the full diskette is left out\n";
    }
    EXPECT_EQ(NamesIn(good), (std::set<std::string>{"report.doc Disk 1", "report.doc", "report.doc.sha256"}));
}

// The count stays as it was said: a last diskette merely too full for the checksum file beside
// the last piece is refused, and an empty one takes both. Only a diskette smaller than a 1.44 MB
// one sends the checksum file on to one more diskette, asked for and labelled as such; one too
// small even for its piece is refused.
TEST_F(DisketteMode, TheCountSaidAtTheFirstQuestionHoldsAndOnlyASmallerDisketteAddsOneMore)
{
    const std::string tooFull = Diskette("too full", 1474560);
    WriteHostFile(tooFull + "/old.txt", PatternBytes(1474560 - 4096));  // one page free
    const std::string empty = Diskette("empty");
    drive.Then(drive.Insert(tooFull));
    drive.Then(drive.Insert(empty));
    ASSERT_TRUE(Split(Source(1000)).done) << ::testing::PrintToString(drive.told);
    EXPECT_EQ(drive.asked, (std::vector<std::string>{"Insert diskette 1 of 1 into the drive",
                                                     "Insert diskette 1 of 1 into the drive"}));
    EXPECT_EQ(drive.told[0], "The diskette in the drive has 4,096 bytes free, and diskette 1 of 1 needs 8,192: insert "
                             "an empty one");
    EXPECT_EQ(NamesIn(tooFull), (std::set<std::string>{"old.txt"}));
    EXPECT_EQ(NamesIn(empty), (std::set<std::string>{"report.doc Disk 1", "report.doc", "report.doc.sha256"}));

    // A last piece of 2,846 clusters of 512 bytes leaves a 1.44 MB diskette one for the checksum
    // file; a diskette of 356 pages of 4,096 bytes holds the piece and no more.
    const std::int64_t lastPiece = 2846 * 512;
    const std::string small = Diskette("small", 356 * 4096);
    const std::string oneMore = Diskette("one more");
    ScriptedDrive person(desktop.Root() + "/drive");
    person.Then(person.Insert(small));
    person.Then(person.Insert(oneMore));
    const ModKestrovane::Outcome split = SplitOntoDiskettes(WindowsPath(Source(lastPiece)), place, label, person);
    ASSERT_TRUE(split.done) << split.reason << ::testing::PrintToString(person.told);
    EXPECT_EQ(person.asked, (std::vector<std::string>{"Insert diskette 1 of 1 into the drive",
                                                      "Insert one more diskette (for report.doc.sha256) into the drive"}));
    EXPECT_EQ(person.told,
              (std::vector<std::string>{
                  "The diskette in the drive is smaller than a 1.44 MB one: report.doc.sha256 does not fit beside "
                  "report.doc Disk 1 on it, and goes on one more diskette",
                  "Diskette 1 of 1: report.doc Disk 1 and report.doc, read back and checked; label it: report.doc 1 of 1",
                  "One more diskette: report.doc.sha256, read back and checked; label it: report.doc checksum"}));
    EXPECT_EQ(NamesIn(small), (std::set<std::string>{"report.doc Disk 1", "report.doc"}));
    EXPECT_EQ(NamesIn(oneMore), (std::set<std::string>{"report.doc.sha256"}));
    EXPECT_NE(label.Text().find("The set of report.doc is on 2 diskettes, each read back and checked"), std::string::npos);

    const std::string tiny = Diskette("tiny", 1 << 20);
    ScriptedDrive again(desktop.Root() + "/drive");
    again.Then(again.Insert(tiny));
    EXPECT_TRUE(SplitOntoDiskettes(WindowsPath(Source(Full)), place, label, again).cancelled);
    EXPECT_EQ(again.told, (std::vector<std::string>{"The diskette in the drive holds only 1,048,576 bytes, and diskette 1 "
                                                    "of 2 needs 1,458,176: insert a 1.44 MB one"}));
    EXPECT_TRUE(NamesIn(tiny).empty());
}

// A diskette that holds another set's files of the same names takes the new ones once the
// person says so, even where the new piece and the other's do not both fit: the other's, which
// the new one replaces in any case, goes first then. Told no, the diskette is asked for again.
TEST_F(DisketteMode, ADisketteFullOfAnotherSetTakesTheNewOneOnceThePersonSaysSo)
{
    const std::string small = Diskette("small", 1474560);  // one full piece fills most of it
    const std::string extra = Diskette("extra");
    drive.Then(drive.Insert(small));
    drive.Then(drive.Insert(extra));
    ASSERT_TRUE(Split(Source(Full, 1)).done) << ::testing::PrintToString(drive.told);
    ASSERT_EQ(NamesIn(small), (std::set<std::string>{"report.doc Disk 1", "report.doc"}));

    ScriptedDrive again(desktop.Root() + "/drive");
    again.Then(again.Insert(small));
    again.Then([] { return Answer::No; });
    again.Then(again.Insert(small));
    again.Then([] { return Answer::Ready; });
    again.Then(again.Insert(extra));
    again.Then([] { return Answer::Ready; });
    const std::string source = Source(Full, 2);
    const ModKestrovane::Outcome split = SplitOntoDiskettes(WindowsPath(source), place, label, again);
    ASSERT_TRUE(split.done) << split.reason << "; told: " << ::testing::PrintToString(again.told);
    EXPECT_EQ(again.confirmed, (std::vector<std::string>{"the drive holds report.doc Disk 1 of another set: replace it?",
                                                         "the drive holds report.doc Disk 1 of another set: replace it?",
                                                         "the drive holds report.doc.sha256 of another set: replace it?"}));
    EXPECT_EQ(again.asked, (std::vector<std::string>{"Insert diskette 1 of 2 into the drive",
                                                     "Insert diskette 1 of 2 into the drive",
                                                     "Insert diskette 2 of 2 into the drive"}));
    EXPECT_TRUE(ReadHostFile(small + "/report.doc Disk 1") == PatternBytes(static_cast<std::size_t>(Full), 2));
    EXPECT_EQ(NamesIn(small), (std::set<std::string>{"report.doc Disk 1", "report.doc"}));
    EXPECT_EQ(NamesIn(extra), (std::set<std::string>{"report.doc.sha256"}));
}

// The file's identity on its volume: a file written anew (under a temporary name, then
// renamed) is another one.
ino_t IdentityOf(const std::string& path)
{
    struct stat status {};
    EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
    return status.st_ino;
}

// A split stopped part way and run again goes through the diskettes it finished reading them
// back, without writing them again; a diskette finished but for some of its files gets those
// alone.
TEST_F(DisketteMode, ASplitRunAgainTakesTheDisketteItFinishedAsDoneWithoutWritingIt)
{
    const std::string source = Source(2 * Full + 10);
    const std::vector<std::string> diskettes = {Diskette("d1"), Diskette("d2"), Diskette("d3")};
    drive.Then(drive.Insert(diskettes[0]));
    drive.Then([] { return Answer::Stop; });
    ASSERT_EQ(Split(source).reason, "stopped at diskette 2 of 3");
    const ino_t first = IdentityOf(diskettes[0] + "/report.doc Disk 1");

    ScriptedDrive again(desktop.Root() + "/drive");
    for (const std::string& diskette : diskettes)
        again.Then(again.Insert(diskette));
    ASSERT_TRUE(SplitOntoDiskettes(WindowsPath(source), place, label, again).done);
    ASSERT_EQ(again.told.size(), 3u);
    EXPECT_EQ(again.told[0], "Diskette 1 of 3: report.doc Disk 1, read back and checked (there already); label it: "
                             "report.doc 1 of 3");
    EXPECT_EQ(again.told[1], "Diskette 2 of 3: report.doc Disk 2, read back and checked; label it: report.doc 2 of 3");
    EXPECT_EQ(IdentityOf(diskettes[0] + "/report.doc Disk 1"), first);

    // The last diskette without its checksum file: that alone is written.
    fs::remove(diskettes[2] + "/report.doc.sha256");
    const ino_t last = IdentityOf(diskettes[2] + "/report.doc Disk 3");
    ScriptedDrive third(desktop.Root() + "/drive");
    for (const std::string& diskette : diskettes)
        third.Then(third.Insert(diskette));
    ASSERT_TRUE(SplitOntoDiskettes(WindowsPath(source), place, label, third).done);
    EXPECT_EQ(third.told.back(), "Diskette 3 of 3: report.doc Disk 3, report.doc and report.doc.sha256, read back and "
                                 "checked (report.doc Disk 3 and report.doc there already); label it: report.doc 3 of 3");
    EXPECT_EQ(IdentityOf(diskettes[2] + "/report.doc Disk 3"), last);
    EXPECT_EQ(NamesIn(diskettes[2]), (std::set<std::string>{"report.doc Disk 3", "report.doc", "report.doc.sha256"}));
    EXPECT_TRUE(third.confirmed.empty());  // its own files are no other set's
}

// Done means read back from the diskette as written: a piece of the right name and length that
// the diskette gives back otherwise (a bad sector since) is no piece of this set, and goes only
// once the person says so.
TEST_F(DisketteMode, APieceThatReadsBackOtherwiseIsNotTakenAsDone)
{
    FlippingDrive flipping(" Disk 1");
    if (!flipping.Available())
        GTEST_SKIP() << "no drive that reads back wrong can be mounted here: " << flipping.Why();
    const std::string source = Source(1000);
    const std::string good = Diskette("good");
    drive.Then(drive.Insert(good));
    ASSERT_TRUE(Split(source).done);
    for (const std::string& name : NamesIn(good))
        fs::copy_file(good + "/" + name, flipping.Backing() + "/" + name);

    ScriptedDrive again(desktop.Root() + "/drive");
    again.Then(again.Insert(flipping.Folder()));
    again.Then([] { return Answer::No; });
    again.Then([] { return Answer::Stop; });
    EXPECT_TRUE(SplitOntoDiskettes(WindowsPath(source), place, label, again).cancelled);
    EXPECT_EQ(again.confirmed, (std::vector<std::string>{"the drive holds report.doc Disk 1 of another set: replace it?"}));
}

// A diskette that reads back otherwise than written, as one with a bad sector does.
TEST_F(DisketteMode, ADisketteThatReadsBackWrongIsRefusedAndLeavesNothingNamed)
{
    static int faults = 0;
    faults = 1;
    ModKestrovane::ReadBackFault = [](unsigned char* bytes, std::uint32_t length) {
        if (faults > 0 && length > 0) {
            --faults;
            bytes[length / 2] ^= 0x40;
        }
    };
    const std::string source = Source(2 * Full + 10);
    const std::string bad = Diskette("bad");
    std::vector<std::string> good = {Diskette("one"), Diskette("two"), Diskette("three")};
    drive.Then(drive.Insert(bad));
    for (const std::string& diskette : good)
        drive.Then(drive.Insert(diskette));
    const ModKestrovane::Outcome split = Split(source);
    ModKestrovane::ReadBackFault = nullptr;
    ASSERT_TRUE(split.done) << split.reason;
    EXPECT_TRUE(Told("Diskette 1 did not read back as written: try another"));
    EXPECT_EQ(drive.asked[0], "Insert diskette 1 of 3 into the drive");
    EXPECT_EQ(drive.asked[1], "Insert diskette 1 of 3 into the drive");  // the same piece again
    EXPECT_TRUE(NamesIn(bad).empty());  // neither the piece nor its temporary file
    const Bytes content = PatternBytes(2 * Full + 10);
    EXPECT_TRUE(ReadHostFile(good[0] + "/report.doc Disk 1") == Bytes(content.begin(), content.begin() + Full));
}

TEST_F(DisketteMode, QOrTheEndOfTheInputStopsCleanlyKeepingOnlyCheckedFiles)
{
    const std::string source = Source(2 * Full + 10);
    const std::string first = Diskette("first");
    const std::string second = Diskette("second");
    drive.Then(drive.Insert(first));
    drive.Then([&] {
        drive.PutIn(second);
        return Answer::Stop;
    });
    const ModKestrovane::Outcome stopped = Split(source);
    EXPECT_FALSE(stopped.done);
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_EQ(stopped.reason, "stopped at diskette 2 of 3");
    EXPECT_EQ(NamesIn(first), (std::set<std::string>{"report.doc Disk 1"}));
    EXPECT_TRUE(NamesIn(second).empty());

    ScriptedDrive silent(desktop.Root() + "/drive");  // no answer at all
    const ModKestrovane::Outcome unanswered = SplitOntoDiskettes(WindowsPath(source), place, label, silent);
    EXPECT_TRUE(unanswered.cancelled);
    EXPECT_EQ(unanswered.reason, "no answer on standard input at diskette 1 of 3: the diskette mode asks for every "
                                 "diskette, and needs someone to answer");
    EXPECT_EQ(silent.asked.size(), 1u);
}

TEST_F(DisketteMode, JoinNamesADamagedPieceWhileTheDisketteIsInTheDrive)
{
    const std::string source = Source(2 * Full + 10);
    std::vector<std::string> diskettes = {Diskette("d1"), Diskette("d2"), Diskette("d3")};
    for (const std::string& diskette : diskettes)
        drive.Then(drive.Insert(diskette));
    ASSERT_TRUE(Split(source).done);
    // A copy of diskette 2 whose piece lost a byte's worth.
    const std::string damaged = Diskette("damaged");
    Bytes piece = ReadHostFile(diskettes[1] + "/report.doc Disk 2");
    piece[100] ^= 1;
    WriteHostFile(damaged + "/report.doc Disk 2", piece);

    ScriptedDrive person(desktop.Root() + "/drive");
    person.Then(person.Insert(diskettes[2]));
    person.Then(person.Insert(damaged));
    person.Then(person.Insert(diskettes[0]));
    person.Then([&] { return Answer::Stop; });
    // The file the set is joined into holds something else before.
    const std::string container = desktop.Root() + "/report.doc";
    const Bytes original = ReadHostFile(container);
    WriteHostFile(container, PatternBytes(5, 3));
    const ModKestrovane::Outcome stopped = JoinFromDiskettes(WindowsPath(container), place, label, boxes, nullptr, person);
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_NE(std::find(person.told.begin(), person.told.end(),
                        "report.doc Disk 2 on the drive does not match report.doc.sha256: clean the drive and insert "
                        "it again, or q"),
              person.told.end());
    EXPECT_TRUE(ReadHostFile(container) == PatternBytes(5, 3));  // the file as it was
    EXPECT_EQ(std::count(person.told.begin(), person.told.end(), "the drive holds none of the pieces still needed"), 0)
        << "the damaged piece was named, and that is all there is to say of the diskette";
    EXPECT_EQ(NamesIn(desktop.Root()).count("report.doc Disk 1"), 0u);
    for (const std::string& name : NamesIn(desktop.Root()))
        EXPECT_NE(name.rfind("~kv", 0), 0u) << name << " was left beside the file";

    // With the good diskette 2 the join goes through.
    ScriptedDrive again(desktop.Root() + "/drive");
    again.Then(again.Insert(diskettes[2]));
    again.Then(again.Insert(diskettes[1]));
    again.Then(again.Insert(diskettes[0]));
    const ModKestrovane::Outcome joined = JoinFromDiskettes(WindowsPath(container), place, label, boxes, nullptr, again);
    ASSERT_TRUE(joined.done) << joined.reason;
    EXPECT_TRUE(ReadHostFile(container) == original);
}

// Two sets of the same name: whichever last diskette came first, the other's is named as the
// last diskette of another set, not as one that lacks the pieces still needed.
TEST_F(DisketteMode, JoinNamesTheLastDisketteOfAnotherSetAsSuch)
{
    const std::vector<std::string> ours = {Diskette("d1"), Diskette("d2"), Diskette("d3")};
    for (const std::string& diskette : ours)
        drive.Then(drive.Insert(diskette));
    ASSERT_TRUE(Split(Source(2 * Full + 10)).done);
    const std::vector<std::string> theirs = {Diskette("o1"), Diskette("o2")};
    ScriptedDrive other(desktop.Root() + "/drive");
    for (const std::string& diskette : theirs)
        other.Then(other.Insert(diskette));
    ASSERT_TRUE(SplitOntoDiskettes(WindowsPath(Source(Full + 5000, 9)), place, label, other).done);

    const std::string anotherSet = "the drive holds the last diskette of another set of report.doc: its "
                                   "report.doc.sha256 is not the one read first; insert a diskette of the set begun "
                                   "with, or q to begin again with this one";
    for (const bool theirsFirst : {true, false}) {
        SCOPED_TRACE(theirsFirst ? "the other set's last diskette first" : "this set's last diskette first");
        ScriptedDrive person(desktop.Root() + "/drive");
        person.Then(person.Insert(theirsFirst ? theirs[1] : ours[2]));
        person.Then(person.Insert(theirsFirst ? ours[2] : theirs[1]));
        person.Then([] { return Answer::Stop; });
        const ModKestrovane::Outcome join
            = JoinFromDiskettes(WindowsPath(Folder("copy") + "/report.doc"), place, label, boxes, nullptr, person);
        EXPECT_TRUE(join.cancelled);
        EXPECT_EQ(std::count(person.told.begin(), person.told.end(), anotherSet), 1) << ::testing::PrintToString(person.told);
        EXPECT_EQ(std::count(person.told.begin(), person.told.end(), "the drive holds none of the pieces still needed"), 0)
            << ::testing::PrintToString(person.told);
    }
}

// A join that stops keeps what it gathered and checked beside the file, as a set of its own that
// sha256sum checks; the next join of the file asks only for the rest. What was kept of another
// set, or no longer matches, is not taken, and goes.
TEST_F(DisketteMode, AJoinThatStopsKeepsWhatItGatheredAndTheNextAsksOnlyForTheRest)
{
    const std::vector<std::string> diskettes = {Diskette("d1"), Diskette("d2"), Diskette("d3")};
    for (const std::string& diskette : diskettes)
        drive.Then(drive.Insert(diskette));
    const std::string source = Source(2 * Full + 10);
    ASSERT_TRUE(Split(source).done);
    const std::string copy = Folder("copy");
    const std::string container = copy + "/report.doc";
    const std::set<std::string> kept = {"report.doc (gathered) Disk 1", "report.doc (gathered) Disk 3",
                                        "report.doc (gathered).sha256"};
    const auto stopAfter = [&](const std::vector<std::string>& inserted) {
        ScriptedDrive person(desktop.Root() + "/drive");
        for (const std::string& diskette : inserted)
            person.Then(person.Insert(diskette));
        person.Then([] { return Answer::Stop; });
        const ModKestrovane::Outcome join = JoinFromDiskettes(WindowsPath(container), place, label, boxes, nullptr, person);
        EXPECT_TRUE(join.cancelled);
        return person.told;
    };
    const std::vector<std::string> told = stopAfter({diskettes[2], diskettes[0]});
    EXPECT_EQ(told.back(), "Kept beside report.doc for the next join from diskettes, which asks only for the others: "
                           "report.doc (gathered) Disk 1 and 3");
    EXPECT_EQ(NamesIn(copy), kept);
    const CommandResult check = RunCommand("cd " + ShellQuoted(copy) + " && sha256sum -c 'report.doc (gathered).sha256' 2>/dev/null");
    EXPECT_NE(check.output.find("report.doc (gathered) Disk 1: OK\n"), std::string::npos) << check.output;
    EXPECT_NE(check.output.find("report.doc (gathered) Disk 3: OK\n"), std::string::npos) << check.output;

    ScriptedDrive person(desktop.Root() + "/drive");
    person.Then(person.Insert(diskettes[2]));
    person.Then(person.Insert(diskettes[1]));
    const ModKestrovane::Outcome join = JoinFromDiskettes(WindowsPath(container), place, label, boxes, nullptr, person);
    ASSERT_TRUE(join.done) << join.reason << ::testing::PrintToString(person.told);
    EXPECT_EQ(person.asked, (std::vector<std::string>{
                                "Insert the last diskette of report.doc (the one with report.doc.sha256) into the drive",
                                "Insert a diskette with report.doc Disk 2 (1 still needed) into the drive"}));
    EXPECT_EQ(person.told[0], "report.doc Disk 1 and 3: kept by a join before, and checked");
    EXPECT_TRUE(ReadHostFile(container) == ReadHostFile(source));
    EXPECT_EQ(NamesIn(copy), (std::set<std::string>{"report.doc"}));  // nothing kept stays

    // Kept again; then one of them damaged, and the other set's last diskette joined instead.
    fs::remove(container);
    stopAfter({diskettes[2], diskettes[0]});
    ASSERT_EQ(NamesIn(copy), kept);
    WriteHostFile(copy + "/report.doc (gathered) Disk 1", PatternBytes(static_cast<std::size_t>(Full), 5));
    const std::vector<std::string> damaged = stopAfter({diskettes[2]});
    EXPECT_EQ(damaged[0], "report.doc Disk 3: kept by a join before, and checked") << ::testing::PrintToString(damaged);
    EXPECT_EQ(NamesIn(copy), (std::set<std::string>{"report.doc (gathered) Disk 3", "report.doc (gathered).sha256"}));
    const std::string other = Diskette("other");
    ScriptedDrive split(desktop.Root() + "/drive");
    split.Then(split.Insert(other));
    ASSERT_TRUE(SplitOntoDiskettes(WindowsPath(Source(5000, 4)), place, label, split).done);
    ScriptedDrive otherJoin(desktop.Root() + "/drive");
    otherJoin.Then(otherJoin.Insert(other));
    ASSERT_TRUE(JoinFromDiskettes(WindowsPath(container), place, label, boxes, nullptr, otherJoin).done);
    EXPECT_TRUE(ReadHostFile(container) == PatternBytes(5000, 4));
    EXPECT_EQ(NamesIn(copy), (std::set<std::string>{"report.doc"}));
}

// A check of the set straight from its diskettes writes nothing, reads each piece from its
// diskette (a drive that reads one back wrong shows), names the bad one with its diskette, and
// goes on with the others.
TEST_F(DisketteMode, ACheckFromTheDiskettesNamesTheBadOneAndWritesNothing)
{
    const std::vector<std::string> diskettes = {Diskette("d1"), Diskette("d2"), Diskette("d3")};
    for (const std::string& diskette : diskettes)
        drive.Then(drive.Insert(diskette));
    ASSERT_TRUE(Split(Source(2 * Full + 10)).done);
    const std::string copy = Folder("copy");
    const std::string container = WindowsPath(copy + "/report.doc");

    ScriptedDrive person(desktop.Root() + "/drive");
    for (const std::size_t d : {2u, 0u, 1u})
        person.Then(person.Insert(diskettes[d]));
    const ModKestrovane::SetCheck sound = VerifyFromDiskettes(container, place, person);
    EXPECT_TRUE(sound.matched) << ::testing::PrintToString(sound.problems);
    EXPECT_EQ(sound.piecesMatched, 3);
    EXPECT_EQ(sound.piecesListed, 3);
    EXPECT_TRUE(NamesIn(copy).empty());

    FlippingDrive flipping(" Disk 2");
    if (!flipping.Available())
        GTEST_SKIP() << "no drive that reads back wrong can be mounted here: " << flipping.Why();
    for (const std::string& name : NamesIn(diskettes[1]))
        fs::copy_file(diskettes[1] + "/" + name, flipping.Backing() + "/" + name);
    ScriptedDrive again(desktop.Root() + "/drive");
    again.Then(again.Insert(diskettes[2]));
    again.Then(again.Insert(flipping.Folder()));
    again.Then(again.Insert(diskettes[0]));
    const ModKestrovane::SetCheck bad = VerifyFromDiskettes(container, place, again);
    EXPECT_FALSE(bad.matched);
    EXPECT_FALSE(bad.stopped);
    EXPECT_EQ(bad.piecesMatched, 2);
    EXPECT_EQ(bad.problems, (std::vector<std::string>{"report.doc Disk 2 does not match report.doc.sha256 (diskette 2)"}));
    EXPECT_NE(std::find(again.told.begin(), again.told.end(),
                        "report.doc Disk 2 on the drive does not match report.doc.sha256: diskette 2 is bad"),
              again.told.end())
        << ::testing::PrintToString(again.told);
    EXPECT_EQ(again.asked.size(), 3u);  // the bad one is not asked for again
    EXPECT_TRUE(NamesIn(copy).empty());
}

// A set without its checksum file: the pieces up to the highest on the marker's diskette, and
// the person says when the last was inserted.
TEST_F(DisketteMode, JoinWithoutAChecksumFileTakesPiecesUntilThePersonSaysTheLastWasIn)
{
    const std::string source = Source(2 * Full + 10);
    std::vector<std::string> diskettes = {Diskette("d1"), Diskette("d2"), Diskette("d3")};
    for (const std::string& diskette : diskettes)
        drive.Then(drive.Insert(diskette));
    ASSERT_TRUE(Split(source).done);
    fs::remove(diskettes[2] + "/report.doc.sha256");
    const Bytes original = ReadHostFile(source);

    const std::string target = desktop.Root() + "/copy/report.doc";
    fs::create_directory(desktop.Root() + "/copy");
    ScriptedDrive person(desktop.Root() + "/drive");
    person.Then(person.Insert(diskettes[2]));
    person.Then([] { return Answer::Ready; });  // join without it
    person.Then(person.Insert(diskettes[0]));
    person.Then(person.Insert(diskettes[1]));
    person.Then([] { return Answer::Ready; });  // that was the last one
    const ModKestrovane::Outcome joined = JoinFromDiskettes(WindowsPath(target), place, label, boxes, nullptr, person);
    ASSERT_TRUE(joined.done) << joined.reason;
    EXPECT_TRUE(ReadHostFile(target) == original);
    EXPECT_EQ(person.told[0], "the drive holds report.doc but no report.doc.sha256: insert the diskette that has it, or "
                              "press Enter again to join without it");
    EXPECT_EQ(NamesIn(desktop.Root() + "/copy"), (std::set<std::string>{"report.doc"}));
}

}  // namespace

namespace {

// The diskettes are FAT12 images of 1.44 MB, mounted with fusefat: a file of one full piece
// needs two, the second for the checksum file alone, and the join takes them back.
TEST_F(DisketteMode, SplitAndJoinOnFatDisketteImages)
{
    if (!HaveFatTools())
        GTEST_SKIP() << "mkfs.fat and mcopy (dosfstools, mtools) are not installed";
    std::vector<std::unique_ptr<FatDiskette>> diskettes;
    for (const char* name : {"fat1", "fat2"}) {
        diskettes.push_back(std::make_unique<FatDiskette>(desktop.Root(), name));
        if (!diskettes.back()->Mounted())
            GTEST_SKIP() << "fusefat cannot mount a diskette image here: " << diskettes.back()->Why();
        drive.Then(drive.Insert(diskettes.back()->Folder()));
    }
    const std::string source = Source(Full);
    const ModKestrovane::Outcome split = Split(source);
    ASSERT_TRUE(split.done) << split.reason << "; told: " << ::testing::PrintToString(drive.told);
    EXPECT_EQ(drive.asked, (std::vector<std::string>{"Insert diskette 1 of 2 into the drive",
                                                     "Insert diskette 2 of 2 into the drive"}));

    const std::string target = desktop.Root() + "/copy/report.doc";
    fs::create_directory(desktop.Root() + "/copy");
    ScriptedDrive person(desktop.Root() + "/drive");
    person.Then(person.Insert(diskettes[1]->Folder()));
    person.Then(person.Insert(diskettes[0]->Folder()));
    const ModKestrovane::Outcome join = JoinFromDiskettes(WindowsPath(target), place, label, boxes, nullptr, person);
    ASSERT_TRUE(join.done) << join.reason;
    EXPECT_TRUE(ReadHostFile(target) == ReadHostFile(source));

    for (const auto& diskette : diskettes)
        diskette->Unmount();
    EXPECT_EQ(diskettes[0]->NamesOnImage(), (std::set<std::string>{"report.doc Disk 1", "report.doc"}));
    EXPECT_EQ(diskettes[1]->NamesOnImage(), (std::set<std::string>{"report.doc.sha256"}));
}

}  // namespace

namespace {

// A FAT diskette mounted with fusefat tells no free space at all: the writes find out. One too
// full for the checksum file beside the piece is said to be full, and holds nothing of this
// attempt afterwards: not the piece nor the marker that did fit.
TEST_F(DisketteMode, ADisketteThatTellsNoFreeSpaceIsFoundFullByTheWriteAndHoldsNothingNew)
{
    if (!HaveFatTools())
        GTEST_SKIP() << "mkfs.fat and mcopy (dosfstools, mtools) are not installed";
    FatDiskette full(desktop.Root(), "full");
    FatDiskette empty(desktop.Root(), "empty");
    if (!full.Mounted() || !empty.Mounted())
        GTEST_SKIP() << "fusefat cannot mount a diskette image here: " << full.Why() << empty.Why();
    // A piece of 977 clusters of 512 bytes fits beside it; the checksum file's one more does not.
    WriteHostFile(full.Folder() + "/old.txt", PatternBytes((2847 - 977) * 512));
    drive.Then(drive.Insert(full.Folder()));
    drive.Then(drive.Insert(empty.Folder()));
    const ModKestrovane::Outcome split = Split(Source(500000));
    ASSERT_TRUE(split.done) << split.reason << ::testing::PrintToString(drive.told);
    ASSERT_FALSE(drive.told.empty());
    EXPECT_EQ(drive.told[0], "Diskette 1 is full (report.doc.sha256 did not fit): insert an empty one");
    full.Unmount();
    empty.Unmount();
    EXPECT_EQ(full.NamesOnImage(), (std::set<std::string>{"old.txt"}));
    EXPECT_EQ(empty.NamesOnImage(), (std::set<std::string>{"report.doc Disk 1", "report.doc", "report.doc.sha256"}));
}

// A diskette join cut short (killed) leaves its gathered pieces beside the file; the next one
// removes those whose anchor has gone, and nothing else: not the pieces of a gathering whose
// anchor is there, not a file of the user's that only looks like one.
TEST_F(DisketteMode, JoinRemovesThePiecesAGatheringCutShortLeftAndNothingElse)
{
    const std::string diskette = Diskette("d1");
    drive.Then(drive.Insert(diskette));
    ASSERT_TRUE(Split(Source(1000)).done);
    const std::string copy = desktop.Root() + "/copy";
    fs::create_directory(copy);
    const std::vector<std::string> orphans = {"~kvdisks-999999-1.tmp Disk 1", "~kvdisks-999999-1.tmp Disk 2",
                                              "~kvdisks-999999-1.tmp.sha256"};
    const std::vector<std::string> kept = {"~kvdisks-1-1.tmp", "~kvdisks-1-1.tmp Disk 1", "~kvdisks-x.tmp Disk 1",
                                           "~kvdisks-999999-1.tmp Disk 01", "notes.txt"};
    for (const std::string& name : orphans)
        WriteHostFile(copy + "/" + name, PatternBytes(10));
    for (const std::string& name : kept)
        WriteHostFile(copy + "/" + name, PatternBytes(10));

    ScriptedDrive person(desktop.Root() + "/drive");
    person.Then(person.Insert(diskette));
    const ModKestrovane::Outcome join
        = JoinFromDiskettes(WindowsPath(copy + "/report.doc"), place, label, boxes, nullptr, person);
    ASSERT_TRUE(join.done) << join.reason;
    std::set<std::string> expected(kept.begin(), kept.end());
    expected.insert("report.doc");
    EXPECT_EQ(NamesIn(copy), expected);
}

}  // namespace

namespace {

// A question to confirm takes y or n (or q); anything else is no answer, and it is asked again.
TEST(TerminalDrive, AQuestionToConfirmTakesYOrNAndIsAskedAgainForAnythingElse)
{
    const struct {
        const char* typed;
        DisketteDrive::Answer answer;
        std::size_t asked;
    } cases[] = {
        {"y\n", DisketteDrive::Answer::Ready, 1}, {"no\n", DisketteDrive::Answer::No, 1},
        {"maybe\n\nY\n", DisketteDrive::Answer::Ready, 3}, {"q\n", DisketteDrive::Answer::Stop, 1},
        {"", DisketteDrive::Answer::EndOfInput, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        int answers[2];
        ASSERT_EQ(pipe(answers), 0);
        const std::string typed = c.typed;
        ASSERT_EQ(write(answers[1], typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
        close(answers[1]);
        const int savedInput = dup(0);
        dup2(answers[0], 0);
        close(answers[0]);
        std::FILE* printed = std::tmpfile();
        ASSERT_NE(printed, nullptr);
        DisketteDrive::Answer answer;
        {
            OutputStream err(printed, "standard error");
            TerminalDrive terminal(err);
            answer = terminal.Confirm("A: holds report.doc Disk 2 of another set: replace it?");
            err.Flush();
        }
        dup2(savedInput, 0);
        close(savedInput);
        std::rewind(printed);
        std::string shown;
        for (int ch; (ch = std::fgetc(printed)) != EOF;)
            shown += static_cast<char>(ch);
        std::fclose(printed);
        EXPECT_EQ(answer, c.answer);
        std::size_t asked = 0;
        for (std::size_t at = 0; (at = shown.find("replace it? (y/n, q to stop) ", at)) != std::string::npos; ++at)
            ++asked;
        EXPECT_EQ(asked, c.asked) << shown;
    }
}

// A Ctrl-C that came while a diskette was written is the answer to the next question: it is
// not asked, and standard input, which holds an answer, is left unread. In a child process of
// its own, as a stop once asked for stays for the rest of the process.
TEST(TerminalDrive, AnInterruptionBeforeTheQuestionStopsWithoutReadingAnAnswer)
{
    const auto interruptedWithTheAnswerLeft = [] {
        int answers[2];
        if (pipe(answers) != 0 || write(answers[1], "\n", 1) != 1)
            return false;
        dup2(answers[0], 0);
        close(answers[0]);
        OutputStream err(stderr, "standard error");
        TerminalDrive terminal(err);
        DisketteDrive::Answer answer = DisketteDrive::Answer::Ready;
        {
            const FileLayer::InterruptionGuard interruptions;
            std::raise(SIGINT);
            answer = terminal.Ask("Insert diskette 2 of 3 into A:");
        }
        close(answers[1]);  // so that the read below ends at once when nothing is left
        char left = 0;
        const bool unread = read(0, &left, 1) == 1 && left == '\n';
        if (answer != DisketteDrive::Answer::Interrupted || !unread) {
            std::fprintf(stderr, "answer %d, the answer in the input %s\n", static_cast<int>(answer),
                         unread ? "left" : "read");
            return false;
        }
        return true;
    };
    EXPECT_EXIT(std::_Exit(interruptedWithTheAnswerLeft() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

}  // namespace

namespace {

// A diskette that refuses the write although it seemed to have room: a full one (its root
// folder full) said to be full, another failure (a write-protect tab, a bad sector) with the
// system's words; either way it holds nothing of this attempt, and the same diskette is asked
// for again.
TEST_F(DisketteMode, ADisketteThatRefusesTheWriteIsNamedAndAskedForAgain)
{
    const struct {
        IoFault fault;
        int skip;  // the writes let through before it
        const char* told;
    } cases[] = {
        {IoFault::WriteFails, 0, "Diskette 1 is full (report.doc Disk 1 did not fit): insert an empty one"},
        {IoFault::WriteFails, 1, "Diskette 1 is full (report.doc.sha256 did not fit): insert an empty one"},
        {IoFault::FlushFails, 0, "Diskette 1 was not written (report.doc Disk 1: Input/output error): try another"},
    };
    const std::string source = Source(1000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told);
        const std::string refusing = Diskette("refusing" + std::to_string(&c - cases));
        const std::string good = Diskette("good" + std::to_string(&c - cases));
        ScriptedDrive person(desktop.Root() + "/drive");
        person.Then(person.Insert(refusing));
        person.Then(person.Insert(good));
        ModKestrovane::Outcome split;
        {
            const ScopedIoFault failing(c.fault, c.skip, 1);
            split = SplitOntoDiskettes(WindowsPath(source), place, label, person);
        }
        ASSERT_TRUE(split.done) << split.reason;
        ASSERT_FALSE(person.told.empty());
        EXPECT_EQ(person.told[0], c.told);
        EXPECT_TRUE(NamesIn(refusing).empty()) << ::testing::PrintToString(NamesIn(refusing));
        EXPECT_EQ(NamesIn(good), (std::set<std::string>{"report.doc Disk 1", "report.doc", "report.doc.sha256"}));
    }
}

}  // namespace

namespace {

// A failure beside the file, as the pieces are gathered or joined: the join fails with the
// system's words, not the diskette's, naming the file a person knows (never the name a piece or
// the checksum file is kept under), and leaves the file and its folder as they were.
TEST_F(DisketteMode, AFailureBesideTheFileFailsTheJoinNamingTheFileAPersonKnowsAndLeavesItAsItWas)
{
    const std::string diskette = Diskette("d1");
    drive.Then(drive.Insert(diskette));
    ASSERT_TRUE(Split(Source(1000)).done);
    const std::string copy = desktop.Root() + "/copy";
    fs::create_directory(copy);
    WriteHostFile(copy + "/report.doc", PatternBytes(7, 2));
    const struct {
        const char* what;
        IoFault fault;
        int skip;
        const char* reason;
        bool failureBox;  // given by the join itself, once the pieces are all there
    } cases[] = {
        {"a full disk as the piece is kept", IoFault::WriteFails, 0,
         "report.doc Disk 1: No space left on device; report.doc is as it was", false},
        {"a full disk as the checksum file is kept", IoFault::WriteFails, 1,
         "report.doc.sha256: No space left on device; report.doc is as it was", false},
        // The reads: the checksum file and the piece on the diskette (two each, the second
        // finding the end), then the kept checksum file and the kept piece.
        {"the kept checksum file cannot be read", IoFault::ReadFails, 4, "report.doc.sha256: Input/output error", true},
        {"the kept piece cannot be read", IoFault::ReadFails, 5, "report.doc Disk 1: Input/output error", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedDrive person(desktop.Root() + "/drive");
        person.Then(person.Insert(diskette));
        RecordingMessageBoxes ownBoxes;
        ModKestrovane::Outcome join;
        {
            const ScopedIoFault failing(c.fault, c.skip, 1);
            join = JoinFromDiskettes(WindowsPath(copy + "/report.doc"), place, label, ownBoxes, nullptr, person);
        }
        EXPECT_FALSE(join.done);
        EXPECT_FALSE(join.cancelled);
        EXPECT_EQ(join.reason, c.reason);
        ASSERT_EQ(ownBoxes.shown.size(), c.failureBox ? 1u : 0u);
        if (c.failureBox) {
            EXPECT_EQ(ownBoxes.shown[0].reason, c.reason);
        }
        EXPECT_EQ(person.asked.size(), 1u);  // no diskette was blamed or asked for again
        for (const std::string& line : person.told)
            EXPECT_EQ(line.find("on the drive"), std::string::npos) << line;  // the diskette was not blamed
        EXPECT_TRUE(ReadHostFile(copy + "/report.doc") == PatternBytes(7, 2));
        EXPECT_EQ(NamesIn(copy), (std::set<std::string>{"report.doc"}));
    }
}

}  // namespace

namespace {

// A signal (a window resized, a child ended) can break off any call on the way, a FUSE file
// system's above all: whichever one it is, it is made again; the diskette holds the set, read
// back and checked, and the join from it rebuilds the file.
TEST_F(DisketteMode, ASplitOrAJoinWhoseCallASignalBreaksOffMakesItAgain)
{
    const std::string source = Source(1000);
    const std::string copy = desktop.Root() + "/copy";
    fs::create_directory(copy);
    const std::pair<IoFault, int> calls[] = {{IoFault::Interrupted, 24}, {IoFault::OpenInterrupted, 12}};
    int diskettes = 0;
    for (const auto& [fault, count] : calls) {
        for (int skip = 0; skip < count; ++skip) {
            SCOPED_TRACE(std::string(fault == IoFault::Interrupted ? "the call" : "the open") + " interrupted: "
                         + std::to_string(skip + 1));
            const std::string diskette = Diskette("d" + std::to_string(++diskettes));
            ScriptedDrive person(desktop.Root() + "/drive");
            person.Then(person.Insert(diskette));
            ModKestrovane::Outcome split;
            {
                const ScopedIoFault signal(fault, skip, 1);
                split = SplitOntoDiskettes(WindowsPath(source), place, label, person);
            }
            ASSERT_TRUE(split.done) << split.reason << "; told: " << ::testing::PrintToString(person.told);
            EXPECT_EQ(person.asked.size(), 1u) << ::testing::PrintToString(person.told);
            EXPECT_TRUE(ReadHostFile(diskette + "/report.doc Disk 1") == PatternBytes(1000));
            EXPECT_EQ(NamesIn(diskette), (std::set<std::string>{"report.doc Disk 1", "report.doc", "report.doc.sha256"}));

            fs::remove(copy + "/report.doc");
            ScriptedDrive again(desktop.Root() + "/drive");
            again.Then(again.Insert(diskette));
            ModKestrovane::Outcome join;
            {
                const ScopedIoFault signal(fault, skip, 1);
                join = JoinFromDiskettes(WindowsPath(copy + "/report.doc"), place, label, boxes, nullptr, again);
            }
            ASSERT_TRUE(join.done) << join.reason << "; told: " << ::testing::PrintToString(again.told);
            EXPECT_TRUE(ReadHostFile(copy + "/report.doc") == PatternBytes(1000));
        }
    }
}

}  // namespace

namespace {

// A diskette whose folder cannot be listed, the bad diskette this mode is for, is named with
// the system's reason, and not taken for one without the pieces still needed; inserted again
// once it reads, it gives its pieces and the join goes through.
TEST_F(DisketteMode, ADisketteThatCannotBeListedIsNamedWithTheSystemsReason)
{
    const std::string source = Source(Full + 10);
    const std::vector<std::string> diskettes = {Diskette("d1"), Diskette("d2")};
    for (const std::string& diskette : diskettes)
        drive.Then(drive.Insert(diskette));
    ASSERT_TRUE(Split(source).done);
    const std::string unreadable = "the drive: Input/output error: clean the drive and insert it again, or q";
    const struct {
        const char* what;
        std::size_t question;  // the one the unreadable diskette answers
        std::vector<std::string> told;
    } cases[] = {
        {"the last diskette", 0,
         {unreadable, "report.doc Disk 2: read and checked", "report.doc Disk 1: read and checked"}},
        {"another diskette", 1,
         {"report.doc Disk 2: read and checked", unreadable, "report.doc Disk 1: read and checked"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string copy = Folder(std::string("copy ") + c.what);
        ScriptedDrive person(desktop.Root() + "/drive");
        std::optional<ScopedIoFault> listingFails;
        const std::vector<std::string> inserted = c.question == 0
                                                      ? std::vector<std::string>{diskettes[1], diskettes[1], diskettes[0]}
                                                      : std::vector<std::string>{diskettes[1], diskettes[0], diskettes[0]};
        for (std::size_t k = 0; k < inserted.size(); ++k) {
            person.Then([&, k, diskette = inserted[k]] {
                listingFails.reset();
                person.PutIn(diskette);
                if (k == c.question)
                    listingFails.emplace(IoFault::ListingFails);
                return Answer::Ready;
            });
        }
        const ModKestrovane::Outcome join
            = JoinFromDiskettes(WindowsPath(copy + "/report.doc"), place, label, boxes, nullptr, person);
        listingFails.reset();
        ASSERT_TRUE(join.done) << join.reason << "; told: " << ::testing::PrintToString(person.told);
        EXPECT_EQ(person.told, c.told);
        EXPECT_EQ(person.asked.size(), 3u);
        EXPECT_TRUE(ReadHostFile(copy + "/report.doc") == ReadHostFile(source));
    }
}

// kestrovane-cli holds one interruption guard for its whole run (main.cpp), as the guard allows
// no other beside it: the diskette mode makes none of its own, so that the program's guard,
// once it ends, leaves the signals as they were before it began.
TEST(DisketteCommands, LeaveTheInterruptionsToTheRunsOneGuard)
{
    static void (*const before)(int) = [](int) {};
    struct sigaction own {};
    own.sa_handler = before;
    sigemptyset(&own.sa_mask);
    struct sigaction saved {};
    ASSERT_EQ(sigaction(SIGINT, &own, &saved), 0);

    TempDesktop desktop;
    const std::string source = desktop.Root() + "/report.doc";
    WriteHostFile(source, PatternBytes(1000));
    std::vector<std::string> arguments = {"kestrovane-cli", "split", "--diskettes=" + desktop.Root(), source};
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    const Request request = ReadCommandLine(static_cast<int>(argv.size()), argv.data());
    ASSERT_EQ(request.kind, Request::Kind::Run);

    int noAnswers[2];  // standard input at its end: the first question is the last
    ASSERT_EQ(pipe(noAnswers), 0);
    close(noAnswers[1]);
    const int savedInput = dup(0);
    dup2(noAnswers[0], 0);
    close(noAnswers[0]);
    std::FILE* printed = std::tmpfile();
    ASSERT_NE(printed, nullptr);
    int status = 0;
    {
        OutputStream out(printed, "standard output");
        OutputStream err(printed, "standard error");
        const FileLayer::InterruptionGuard run;  // the program's
        bool doneDespiteStop = false;
        status = RunOnDiskettes(request, out, err, doneDespiteStop);
    }
    dup2(savedInput, 0);
    close(savedInput);
    std::fclose(printed);
    struct sigaction after {};
    ASSERT_EQ(sigaction(SIGINT, &saved, &after), 0);
    EXPECT_NE(status, 0);  // no answer
    EXPECT_EQ(after.sa_handler, before) << "the handler of SIGINT was not given back when the run's guard ended";
}

}  // namespace

namespace {

// What a split onto a diskette checks of its own steps: the source read in full, and the bytes
// on the medium (flushed) before they are read back.
TEST_F(DisketteMode, ASplitReadsTheSourceWholeAndFlushesEachFileBeforeItReadsItBack)
{
    const std::string source = Source(1000);
    {
        SCOPED_TRACE("the source ends early");
        const std::string diskette = Diskette("short");
        ScriptedDrive person(desktop.Root() + "/drive");
        person.Then(person.Insert(diskette));
        ModKestrovane::Outcome split;
        {
            const ScopedIoFault endsEarly(IoFault::ReadEndsEarly, 0, 1);  // the first read: the source's
            split = SplitOntoDiskettes(WindowsPath(source), place, label, person);
        }
        EXPECT_FALSE(split.done);
        EXPECT_EQ(split.reason, "report.doc: the file became shorter while it was split");
        EXPECT_TRUE(NamesIn(diskette).empty());
    }
    {
        SCOPED_TRACE("the read back");
        static bool flushed = false;
        static int readBackUnflushed = 0;
        flushed = false;
        readBackUnflushed = 0;
        ModKestrovane::ReadBackFault = [](unsigned char*, std::uint32_t) { readBackUnflushed += flushed ? 0 : 1; };
        const std::string diskette = Diskette("flushed");
        ScriptedDrive person(desktop.Root() + "/drive");
        person.Then(person.Insert(diskette));
        ModKestrovane::Outcome split;
        {
            const ScopedIoHook flush(IoPoint::FlushFile, [] { flushed = true; });  // the first file's flush
            split = SplitOntoDiskettes(WindowsPath(source), place, label, person);
        }
        ModKestrovane::ReadBackFault = nullptr;
        ASSERT_TRUE(split.done) << split.reason;
        EXPECT_EQ(readBackUnflushed, 0) << "the first file was read back before it was flushed";
    }
}

// A last diskette with exactly the room for the last piece and the checksum file takes both.
TEST_F(DisketteMode, AChecksumFileThatExactlyFillsTheLastDisketteGoesBesideTheLastPiece)
{
    SmallDisk small(1474560);
    if (!small.Available())
        GTEST_SKIP() << "no tmpfs can be mounted here (root only)";
    WriteHostFile(small.Folder() + "/old.txt", PatternBytes(1474560 - 2 * 4096));  // two pages free
    drive.Then(drive.Insert(small.Folder()));
    const ModKestrovane::Outcome split = Split(Source(1000));
    ASSERT_TRUE(split.done) << split.reason << "; told: " << ::testing::PrintToString(drive.told);
    EXPECT_EQ(drive.asked, (std::vector<std::string>{"Insert diskette 1 of 1 into the drive"}));
    EXPECT_EQ(NamesIn(small.Folder()),
              (std::set<std::string>{"old.txt", "report.doc Disk 1", "report.doc", "report.doc.sha256"}));
}

// The checksum file on a diskette of its own, as a last diskette too full for it leaves it: the
// questions name every piece still needed, the last one's too, eight of them by number.
TEST_F(DisketteMode, TheQuestionsNameEveryPieceStillNeeded)
{
    std::vector<std::string> diskettes;
    for (int n = 1; n <= 10; ++n) {
        diskettes.push_back(Diskette("d" + std::to_string(n)));
        drive.Then(drive.Insert(diskettes.back()));
    }
    ASSERT_TRUE(Split(Source(9 * Full + 10)).done);
    const std::string alone = Diskette("checksum");
    MoveFile(diskettes[9] + "/report.doc.sha256", alone + "/report.doc.sha256");

    ScriptedDrive person(desktop.Root() + "/drive");
    person.Then(person.Insert(alone));
    person.Then(person.Insert(diskettes[9]));
    person.Then([] { return Answer::Stop; });
    const ModKestrovane::Outcome join
        = JoinFromDiskettes(WindowsPath(Folder("copy") + "/report.doc"), place, label, boxes, nullptr, person);
    EXPECT_TRUE(join.cancelled);
    EXPECT_EQ(person.asked,
              (std::vector<std::string>{
                  "Insert the last diskette of report.doc (the one with report.doc.sha256) into the drive",
                  "Insert a diskette with report.doc Disk 1, 2, 3, 4, 5, 6, 7, 8 and 2 more (10 still needed) into the drive",
                  "Insert a diskette with report.doc Disk 1, 2, 3, 4, 5, 6, 7, 8 and 1 more (9 still needed) into the drive"}));
}

// A set from elsewhere, without its checksum file, whose marker file lies beside a middle piece:
// each diskette's highest piece tells how many the set has at least, so the questions name the
// gaps below it, and a diskette with more pieces, inserted when all up to the highest are there,
// is taken before the person is asked again.
TEST_F(DisketteMode, JoinWithoutAChecksumFileAsksForEveryPieceUpToTheHighestSeen)
{
    std::vector<std::string> diskettes;
    for (int n = 1; n <= 5; ++n) {
        diskettes.push_back(Diskette("d" + std::to_string(n)));
        drive.Then(drive.Insert(diskettes.back()));
    }
    const std::string source = Source(4 * Full + 10);
    ASSERT_TRUE(Split(source).done);
    fs::remove(diskettes[4] + "/report.doc.sha256");
    MoveFile(diskettes[4] + "/report.doc", diskettes[1] + "/report.doc");

    const std::string copy = Folder("copy");
    ScriptedDrive person(desktop.Root() + "/drive");
    for (const int d : {2, 2, 4, 1, 3, 5})
        person.Then(person.Insert(diskettes[static_cast<std::size_t>(d - 1)]));
    person.Then([] { return Answer::Ready; });  // that was the last one
    const ModKestrovane::Outcome join
        = JoinFromDiskettes(WindowsPath(copy + "/report.doc"), place, label, boxes, nullptr, person);
    ASSERT_TRUE(join.done) << join.reason;
    const std::string complete = "Every piece up to the last one read is there: to join them, leave the diskette in "
                                 "the drive (or insert one with more pieces)";
    EXPECT_EQ(person.asked,
              (std::vector<std::string>{
                  "Insert the last diskette of report.doc (the one with report.doc.sha256) into the drive",
                  "Insert the last diskette of report.doc (the one with report.doc.sha256) into the drive",
                  "Insert a diskette with report.doc Disk 1 (1 still needed) into the drive",
                  "Insert a diskette with report.doc Disk 1 and 3 (2 still needed) into the drive",
                  "Insert a diskette with report.doc Disk 3 (1 still needed) into the drive", complete, complete}));
    EXPECT_TRUE(ReadHostFile(copy + "/report.doc") == ReadHostFile(source));
}

// What only looks like a piece on a diskette is not taken: a folder of that name is passed over,
// a piece the checksum file does not list (an earlier, longer set's) is named as another set's,
// and a file longer than a diskette's worth is refused with why, each said once.
TEST_F(DisketteMode, JoinTakesNothingThatIsNoPieceOfTheSet)
{
    const std::vector<std::string> diskettes = {Diskette("d1"), Diskette("d2")};
    for (const std::string& diskette : diskettes)
        drive.Then(drive.Insert(diskette));
    ASSERT_TRUE(Split(Source(Full + 10)).done);
    const struct {
        const char* what;
        std::function<void(const std::string&)> make;
        std::vector<std::string> told;  // after piece 2 was read
    } cases[] = {
        {"a folder", [](const std::string& d) { fs::create_directory(d + "/report.doc Disk 1"); },
         {"the drive holds none of the pieces still needed"}},
        {"a piece not listed", [](const std::string& d) { WriteHostFile(d + "/report.doc Disk 3", PatternBytes(10)); },
         {"report.doc Disk 3 on the drive is of another set: report.doc.sha256 lists 2 pieces; insert a diskette of "
          "this set, or q"}},
        {"a file too long",  // named once, with what to do
         [](const std::string& d) { WriteHostFile(d + "/report.doc Disk 1", PatternBytes(Full + 1)); },
         {"report.doc Disk 1: longer than 1457644 bytes on the drive: clean the drive and insert it again, or q"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string other = Diskette(std::string("other ") + c.what);
        c.make(other);
        ScriptedDrive person(desktop.Root() + "/drive");
        person.Then(person.Insert(diskettes[1]));
        person.Then(person.Insert(other));
        person.Then([] { return Answer::Stop; });
        const ModKestrovane::Outcome join
            = JoinFromDiskettes(WindowsPath(Folder(std::string("copy ") + c.what) + "/report.doc"), place, label,
                                boxes, nullptr, person);
        EXPECT_TRUE(join.cancelled);
        ASSERT_FALSE(person.told.empty());
        EXPECT_EQ(person.told[0], "report.doc Disk 2: read and checked");
        std::vector<std::string> told = c.told;  // and at the stop, what was read is kept
        told.push_back("Kept beside report.doc for the next join from diskettes, which asks only for the others: "
                       "report.doc (gathered) Disk 2");
        EXPECT_EQ(std::vector<std::string>(person.told.begin() + 1, person.told.end()), told);
    }
}

// The leftovers of a gathering are the names of its own kind alone: another temporary file's
// "pieces" are a user's files.
TEST_F(DisketteMode, JoinLeavesWhatLooksLikeTheLeftoversOfAnotherKindOfTemporaryFile)
{
    const std::string diskette = Diskette("d1");
    drive.Then(drive.Insert(diskette));
    ASSERT_TRUE(Split(Source(1000)).done);
    const std::string copy = Folder("copy");
    const std::set<std::string> kept = {"~kvjoin-999999-1.tmp Disk 1", "~kvdisk-999999-1.tmp.sha256"};
    for (const std::string& name : kept)
        WriteHostFile(copy + "/" + name, PatternBytes(10));
    ScriptedDrive person(desktop.Root() + "/drive");
    person.Then(person.Insert(diskette));
    ASSERT_TRUE(JoinFromDiskettes(WindowsPath(copy + "/report.doc"), place, label, boxes, nullptr, person).done);
    std::set<std::string> expected = kept;
    expected.insert("report.doc");
    EXPECT_EQ(NamesIn(copy), expected);
}

}  // namespace

namespace {

// A Ctrl-C that came while the person answered is the stop, whatever the answer: a drive that
// answers Enter all the same (a window's, say) still stops the split as interrupted.
// In a child process of its own: a stop, once asked for, stays for the rest of the process, and
// would stop every test after this one.
TEST_F(DisketteMode, AnInterruptionWithTheAnswerStopsTheSplitAsInterrupted)
{
    const std::string diskette = Diskette("d1");
    const std::string source = Source(1000);
    const auto splitInterrupted = [&] {
        const FileLayer::InterruptionGuard interruptions;
        drive.Then([&] {
            drive.PutIn(diskette);
            std::raise(SIGINT);
            return Answer::Ready;
        });
        const ModKestrovane::Outcome split = Split(source);
        if (!split.cancelled || split.reason != "interrupted at diskette 1 of 1") {
            std::fprintf(stderr, "split: done %d, cancelled %d, reason \"%s\"\n", split.done, split.cancelled,
                         split.reason.c_str());
            return false;
        }
        return true;
    };
    EXPECT_EXIT(std::_Exit(splitInterrupted() ? 0 : 1), ::testing::ExitedWithCode(0), "");
    EXPECT_TRUE(NamesIn(diskette).empty());
}

}  // namespace

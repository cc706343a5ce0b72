// The split on a real (temporary) desktop: what it leaves on disk and what it reports.
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#endif

#include <functional>

#include "EngineFixture.h"
#include "HeldFile.h"

namespace {

using Sizes = std::vector<std::uintmax_t>;

// One row of the table below: a source length with the pieces and the label text it must lead to.
struct SizeCase {
    std::size_t length;
    // Sizes of the numbered pieces in disk order. The empty file beside them is not counted, so a
    // source of 0 bytes expects an empty list.
    Sizes pieces;
    const char* report;
};

class SplitSizes : public EngineTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(SplitSizes, CutsTheSourceIntoDiskettePieces)
{
    const SizeCase& c = GetParam();
    const Bytes content = PatternBytes(c.length);
    const std::string source = MakeSource("report.doc", content);

    ASSERT_TRUE(Split(source));

    // Exactly two texts reach the label: an empty one that clears it, then the report, matched
    // character for character.
    EXPECT_EQ(label.texts, (std::vector<std::string>{"", c.report}));
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(std::filesystem::file_size(Output("report.doc")), 0u);
    EXPECT_EQ(PieceSizes(Output("report.doc")), c.pieces);
    EXPECT_TRUE(Concatenated(Output("report.doc")) == content);
    EXPECT_TRUE(ReadHostFile(source) == content);
}

// The wording changes at 1457644 bytes: below it the report says 1 floppy Disk, from there on it
// gives the length divided by 1457644 to two decimals. So 3000000 gives 2.06, and 1457645 gives
// 1.00 although it takes two pieces. The line about report.doc.sha256 is expected where the last
// piece has 1457643 or 1457644 bytes, not where it has 1, 84712 or 728822. Test names come from
// the length, so two rows must not share one.
INSTANTIATE_TEST_SUITE_P(
    Lengths, SplitSizes,
    ::testing::Values(
        SizeCase{0, {}, "The length of the selected file is 0 bytes\r\n This will require 1 floppy Disk"},
        SizeCase{1457643, {1457643}, "The length of the selected file is 1457643 bytes\r\n This will require 1 floppy Disk\r\n"
                                     "report.doc.sha256 needs one more diskette"},
        SizeCase{1457644, {1457644}, "The length of the selcted file is 1457644 bytes\r\n This will require 1.00 Disks\r\n"
                                     "report.doc.sha256 needs one more diskette"},
        SizeCase{1457645, {1457644, 1}, "The length of the selcted file is 1457645 bytes\r\n This will require 1.00 Disks"},
        SizeCase{2915288, {1457644, 1457644}, "The length of the selcted file is 2915288 bytes\r\n This will require 2.00 Disks\r\n"
                                     "report.doc.sha256 needs one more diskette"},
        SizeCase{3000000, {1457644, 1457644, 84712}, "The length of the selcted file is 3000000 bytes\r\n This will require 2.06 Disks"},
        SizeCase{3644110, {1457644, 1457644, 728822}, "The length of the selcted file is 3644110 bytes\r\n This will require 2.50 Disks"}),
    [](const ::testing::TestParamInfo<SizeCase>& param) { return std::to_string(param.param.length) + "Bytes"; });

TEST_F(EngineTest, ASecondSplitWritesThePiecesAnewAndKeepsTheEmptyFile)
{
    const Bytes content = PatternBytes(3000000);
    const std::string source = MakeSource("report.doc", content);
    ASSERT_TRUE(Split(source));
    WriteHostFile(Output("report.doc"), PatternBytes(10, 9));      // the empty file, written to since
    WriteHostFile(Piece("report.doc", 2), PatternBytes(5, 7));     // a damaged piece

    // Same source, same names: the pieces must be overwritten, while the file without a number
    // keeps whatever it holds.
    ASSERT_TRUE(Split(source));

    EXPECT_TRUE(ReadHostFile(Output("report.doc")) == PatternBytes(10, 9));
    EXPECT_EQ(PieceSizes(Output("report.doc")), (Sizes{1457644, 1457644, 84712}));
    EXPECT_TRUE(Concatenated(Output("report.doc")) == content);
}

TEST_F(EngineTest, PiecesLeftByAnEarlierLargerSplitOfTheSameNameAreRemoved)
{
    const std::string source = MakeSource("report.doc", PatternBytes(5000000, 1));
    ASSERT_TRUE(Split(source));
    ASSERT_EQ(PieceSizes(Output("report.doc")).size(), 4u);
    // The first split left pieces 1 to 4, so there is no piece 5. A cleanup that counted up until
    // the first missing number would never reach this one.
    WriteHostFile(Piece("report.doc", 6), PatternBytes(3));  // above a gap: stale all the same

    const Bytes smaller = PatternBytes(1500000, 2);
    // The source keeps its path, so the second split writes to the same output names.
    WriteHostFile(source, smaller);
    ASSERT_TRUE(Split(source));

    // 1500000 bytes fill one piece of 1457644 and leave 42356 for the second.
    EXPECT_EQ(PieceSizes(Output("report.doc")), (Sizes{1457644, 42356}));
    EXPECT_FALSE(HostFileExists(Piece("report.doc", 3)));
    EXPECT_FALSE(HostFileExists(Piece("report.doc", 4)));
    EXPECT_FALSE(HostFileExists(Piece("report.doc", 6)));
    EXPECT_TRUE(Concatenated(Output("report.doc")) == smaller);
}

// Failures found before anything is written: nothing appears on the desktop.
#ifndef _WIN32  // POSIX only: a pipe and /dev/zero
TEST_F(EngineTest, ASourceThatIsNotAnOrdinaryFileIsRefusedBeforeAnythingIsWritten)
{
    const std::string folder = desktop.Root() + "/a folder";
    std::filesystem::create_directory(folder);
    const std::string pipe = desktop.Root() + "/a pipe";
    // Opening a pipe for reading normally blocks until a writer comes, and none does here: a split
    // that simply opened it would hang the test.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    const std::string tooLarge = desktop.Root() + "/huge.bin";
    // A sparse file has the length without taking up the disk space.
    MakeSparseFile(tooLarge, 47762620949);  // one byte more than 32,767 pieces hold

    const std::string sources[] = {"", desktop.Root() + "/missing.doc", folder, pipe, "/dev/zero", tooLarge};
    for (const std::string& source : sources) {
        SCOPED_TRACE("source: " + source);
        // The recorders keep what earlier rounds added, so each round starts them empty.
        label.texts.clear();
        boxes.shown.clear();
        EXPECT_FALSE(Split(source));
        ExpectSplitFailureReport();
        // Not even the output folder may be created for a refused source.
        EXPECT_FALSE(HostFileExists(desktop.OutputFolder()));
    }
}
#endif

TEST_F(EngineTest, AReadOnlySourceSplitsAndAHeldOneIsLeftAlone)
{
    // The source is only read, so a read-only one (a CD, a write-protected disk) splits.
    const Bytes content = PatternBytes(2000000);
    const std::string readOnly = MakeSource("readonly.doc", content);
    MakeReadOnly(readOnly);
    EXPECT_TRUE(Split(readOnly));
    EXPECT_TRUE(boxes.shown.empty());
    // With 1457644 bytes to a piece, the second holds the remaining 542356.
    EXPECT_EQ(PieceSizes(Output("readonly.doc")), (std::vector<std::uintmax_t>{Capacity, 2000000 - Capacity}));
    EXPECT_TRUE(Concatenated(Output("readonly.doc")) == content);
    EXPECT_TRUE(ReadHostFile(readOnly) == content);

    // One that another program holds cannot be opened: no piece is written, and the marker the
    // split made goes again.
    const std::string held = MakeSource("held.doc", content);
    // Lives until the end of the test, so the split and the checks after it all run while the file
    // is held.
    HeldFile holder(held);
    label.texts.clear();
    EXPECT_FALSE(Split(held));
    ExpectSplitFailureReport();
    // The file without a number goes again here because this split made it; one that was there
    // before a split is kept, as the second split of report.doc shows.
    EXPECT_FALSE(HostFileExists(Output("held.doc")));
    EXPECT_FALSE(HostFileExists(Piece("held.doc", 1)));
    EXPECT_TRUE(ReadHostFile(held) == content);
}

TEST_F(EngineTest, AMissingDesktopFolderFailsEvenForAnEmptySource)
{
    const std::string empty = MakeSource("empty.doc", {});
    const std::string full = MakeSource("full.doc", PatternBytes(10));
    // This removes a folder only if it is empty and throws otherwise, so the sources must lie
    // outside the desktop folder.
    std::filesystem::remove(desktop.Desktop());

    // The empty source has no piece to write, so only making its empty file or the folder for it
    // can fail.
    for (const std::string& source : {empty, full}) {
        label.texts.clear();
        boxes.shown.clear();
        EXPECT_FALSE(Split(source));
        ExpectSplitFailureReport();
    }
    // The split must not create the missing desktop folder itself.
    EXPECT_FALSE(HostFileExists(desktop.Desktop()));
}

// Whatever holds the output folder's name in its place is named with what is wrong with it,
// not the empty file the split would have made inside, and it stays as it was.
TEST_F(EngineTest, AnOutputFolderNameHeldByAnythingButAFolderIsNamed)
{
    const std::string source = MakeSource("f.doc", PatternBytes(2000));
    const std::string folder = desktop.OutputFolder();
    const std::string notAFolder = "Kestrovane1: neither a folder nor a file: a link that leads nowhere, a device or a pipe";
    struct Occupant {
        const char* name;
        // Run only in its own round, since all occupants take the same path. An ASSERT inside
        // returns from the lambda alone, and the loop goes on.
        std::function<void()> make;
        std::string reason;
    };
    const Occupant occupants[] = {
        {"a file", [&] { WriteHostFile(folder, PatternBytes(3)); }, "Kestrovane1: a file, not a folder"},
#ifdef _WIN32
        {"a hidden file",
         [&] {
             WriteHostFile(folder, PatternBytes(3));
             ASSERT_NE(SetFileAttributesA(folder.c_str(), FILE_ATTRIBUTE_HIDDEN), 0);
         },
         "Kestrovane1: a file, not a folder"},
#else
        {"a link that leads nowhere", [&] { ASSERT_EQ(symlink((desktop.Root() + "/nowhere").c_str(), folder.c_str()), 0); },
         notAFolder},
        {"a link to a device", [&] { ASSERT_EQ(symlink("/dev/null", folder.c_str()), 0); }, notAFolder},
        {"a pipe", [&] { ASSERT_EQ(mkfifo(folder.c_str(), 0644), 0); }, notAFolder},
#endif
    };
    for (const Occupant& occupant : occupants) {
        SCOPED_TRACE(occupant.name);
        // Removes a link itself and not what it points to, so /dev/null is untouched; a path that
        // does not exist is no error.
        std::filesystem::remove_all(folder);
        occupant.make();
        label.texts.clear();
        boxes.shown.clear();
        EXPECT_FALSE(Split(source));
        ExpectSplitFailureReport(occupant.reason);
        EXPECT_EQ(outcome.reason, occupant.reason);
        EXPECT_FALSE(std::filesystem::is_directory(folder));
        // exists follows links and is false for one that leads nowhere, hence the separate
        // question about the link.
        EXPECT_TRUE(std::filesystem::is_symlink(folder) || std::filesystem::exists(folder));
    }
#ifdef _WIN32
    // The hidden file came last in the list and still stands here.
    SetFileAttributesA(folder.c_str(), FILE_ATTRIBUTE_NORMAL);
#else
    // A link to a folder is that folder: the pieces go there.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(desktop.Root() + "/elsewhere");
    ASSERT_EQ(symlink((desktop.Root() + "/elsewhere").c_str(), folder.c_str()), 0);
    label.texts.clear();
    boxes.shown.clear();
    // The message is put together only if the check fails, after the split has run, so it shows
    // this split's reason.
    EXPECT_TRUE(Split(source)) << outcome.reason;
    // 2000 bytes fit in one piece, which must appear in the folder the link points to.
    EXPECT_TRUE(HostFileExists(desktop.Root() + "/elsewhere/f.doc Disk 1"));
#endif
}

}  // namespace

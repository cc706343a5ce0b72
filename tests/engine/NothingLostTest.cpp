// What a split or a join may never do: destroy data it cannot rebuild, leave a set that joins
// into a file that never existed, report success for data the disk refused, or write where a
// name does not lead. Each case checks what the user is told and what is on disk afterwards.
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>

#include "EngineFixture.h"
#include "FaultInjection.h"
#include "HeldFile.h"
#include "SmallDisk.h"

namespace {

namespace fs = std::filesystem;

std::set<std::string> NamesIn(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Unused where faults cannot be injected (Windows).
[[maybe_unused]] Bytes Slice(const Bytes& bytes, std::size_t from, std::size_t to)
{
    return Bytes(bytes.begin() + static_cast<long>(from), bytes.begin() + static_cast<long>(std::min(to, bytes.size())));
}

Bytes Joined(const std::vector<Bytes>& parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A status label that runs an action when a text starting with a given prefix arrives: a way
// to change the disk at the exact moment between two steps of a routine.
class LabelWithAction : public RecordingLabel {
public:
    LabelWithAction(std::string prefix, std::function<void()> action)
        : m_prefix(std::move(prefix))
        , m_action(std::move(action))
    {
    }
    void SetText(const std::string& text) override
    {
        RecordingLabel::SetText(text);
        if (!m_prefix.empty() && text.rfind(m_prefix, 0) == 0)
            m_action();
    }

private:
    std::string m_prefix;
    std::function<void()> m_action;
};

// ---- The split ----------------------------------------------------------------------------

class SplitKeepsSets : public EngineTest {
protected:
    // An earlier split of a five-piece report.doc, as it lies in the output folder.
    Bytes MakeOldSet()
    {
        const Bytes old = PatternBytes(4 * Capacity + 1000, 21);
        const std::string elsewhere = desktop.Root() + "/old";
        fs::create_directories(elsewhere);
        WriteHostFile(elsewhere + "/report.doc", old);
        EXPECT_TRUE(Split(elsewhere + "/report.doc"));
        EXPECT_EQ(PieceSizes(Output("report.doc")).size(), 5u);
        label.texts.clear();
        boxes.shown.clear();
        return old;
    }
};

TEST_F(SplitKeepsSets, ASplitThatWritesNoPieceRemovesNone)
{
    const Bytes old = MakeOldSet();
    const struct {
        const char* what;
        std::string source;
    } cases[] = {
        {"an empty file of the same name", MakeSource("report.doc", {})},
        {"the empty file itself, picked by mistake", Output("report.doc")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(Split(c.source));
        EXPECT_EQ(label.Text(), "The length of the selected file is 0 bytes\r\n This will require 1 floppy Disk");
        EXPECT_TRUE(Concatenated(Output("report.doc")) == old);
        EXPECT_EQ(PieceSizes(Output("report.doc")).size(), 5u);
    }
}

#ifndef _WIN32  // POSIX only: faults injected into the host's file calls
TEST_F(SplitKeepsSets, AFailureAfterTheFirstPieceLeavesOnlyCompleteNewPieces)
{
    const struct {
        IoFault fault;
        int skip;
        std::size_t completePieces;  // the new pieces before the one that failed
        const char* what;
    } cases[] = {
        {IoFault::WriteFails, 1, 1, "the write of piece 2 fails"},
        {IoFault::WriteShort, 2, 2, "the write of piece 3 falls short"},
        {IoFault::ReadFails, 2, 2, "the read for piece 3 fails"},
        {IoFault::FlushFails, 1, 1, "the disk refuses piece 2 at the flush"},
        {IoFault::CloseFails, 0, 0, "the close of piece 1 fails"},
    };
    const Bytes content = PatternBytes(3000000, 5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes old = MakeOldSet();
        const std::string source = MakeSource("report.doc", content);
        {
            ScopedIoFault fault(c.fault, c.skip);
            EXPECT_FALSE(Split(source));
        }
        ExpectSplitFailureReport();
        std::vector<std::uintmax_t> expectedSizes(c.completePieces, Capacity);
        EXPECT_EQ(PieceSizes(Output("report.doc")), expectedSizes);
        EXPECT_TRUE(Concatenated(Output("report.doc")) == Slice(content, 0, c.completePieces * Capacity));
        for (int above = static_cast<int>(c.completePieces) + 1; above <= 5; ++above)
            EXPECT_FALSE(HostFileExists(Piece("report.doc", above))) << "piece " << above;
        EXPECT_TRUE(ReadHostFile(source) == content);
    }
}
#endif

TEST_F(SplitKeepsSets, APieceThatCannotBeReplacedFirstKeepsTheOldSetWhole)
{
    const Bytes old = MakeOldSet();
    MakeReadOnly(Piece("report.doc", 1));
    EXPECT_FALSE(Split(MakeSource("report.doc", PatternBytes(3000000, 5))));
    ExpectSplitFailureReport();
    EXPECT_TRUE(Concatenated(Output("report.doc")) == old);
}

#ifndef _WIN32  // POSIX only: symbolic links
TEST_F(SplitKeepsSets, AFirstPieceThatCannotBeCreatedReplacesNothing)
{
    const Bytes old = MakeOldSet();
    // Piece 1 gone and a dangling link in its place: the new piece 1 cannot be created, so
    // nothing of the old set was replaced and pieces 2 to 5 stay.
    fs::remove(Piece("report.doc", 1));
    fs::create_symlink(desktop.Root() + "/nowhere", Piece("report.doc", 1));

    EXPECT_FALSE(Split(MakeSource("report.doc", PatternBytes(3000000, 5))));

    ExpectSplitFailureReport();
    for (std::size_t n = 2; n <= 5; ++n)
        EXPECT_TRUE(ReadHostFile(Piece("report.doc", static_cast<int>(n))) == Slice(old, (n - 1) * Capacity, n * Capacity))
            << "piece " << n;
}
#endif

TEST_F(SplitKeepsSets, ASourceThatVanishesAfterTheSizeReportIsNotCreatedAnew)
{
    const Bytes old = MakeOldSet();
    const std::string source = MakeSource("report.doc", PatternBytes(3000000, 5));
    LabelWithAction vanishing("The length", [&] { fs::remove(source); });

    EXPECT_FALSE(ModKestrovane::SplitIntoPieces(WindowsPath(source), vanishing, boxes));

    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, "Split Failed");
    EXPECT_FALSE(HostFileExists(source));
    EXPECT_TRUE(Concatenated(Output("report.doc")) == old);
}

TEST_F(SplitKeepsSets, AnEmptyFileHeldByAnotherSplitOrJoinStopsTheSplitBeforeAnyPiece)
{
    const Bytes old = MakeOldSet();
    HeldFile otherOperation(Output("report.doc"));
    const std::string source = MakeSource("report.doc", PatternBytes(3000000, 5));

    EXPECT_FALSE(Split(source));

    ExpectSplitFailureReport();
    EXPECT_TRUE(Concatenated(Output("report.doc")) == old);
    EXPECT_EQ(PieceSizes(Output("report.doc")).size(), 5u);
}

TEST_F(SplitKeepsSets, AJoinedContainerSplitsAgainInPlace)
{
    const Bytes content = PatternBytes(3000000, 8);
    ASSERT_TRUE(Split(MakeSource("report.doc", content)));
    ASSERT_TRUE(Join(Output("report.doc")));
    ASSERT_TRUE(ReadHostFile(Output("report.doc")) == content);
    boxes.shown.clear();

    EXPECT_TRUE(Split(Output("report.doc")));  // the source is the very file the split holds

    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(Concatenated(Output("report.doc")) == content);
    EXPECT_TRUE(ReadHostFile(Output("report.doc")) == content);
}

#ifndef _WIN32  // POSIX only: a name of 255 bytes is longer than a Windows path may be
TEST_F(SplitKeepsSets, ANameThatJustFitsSplitsIntoNinePiecesAndJoinsBack)
{
    // 248 bytes: "<name> Disk 9" is 255 bytes, the longest a name may be; "<name> Disk 10" could not exist.
    const std::string name = std::string(244, 'n') + ".doc";
    const Bytes content = PatternBytes(8 * Capacity + 1, 9);

    EXPECT_TRUE(Split(MakeSource(name, content)));
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(PieceSizes(Output(name)).size(), 9u);

    EXPECT_TRUE(Join(Output(name)));
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(ReadHostFile(Output(name)) == content);
}
#endif

#ifndef _WIN32  // POSIX only: symbolic links
TEST_F(EngineTest, NoFileIsCreatedThroughALink)
{
    const std::string target = desktop.Root() + "/elsewhere/target.bin";
    fs::create_directories(desktop.Root() + "/elsewhere");
    const Bytes content = PatternBytes(2000000, 4);
    for (const std::string linkName : {"report.doc", "report.doc Disk 1", "report.doc Disk 2"}) {
        SCOPED_TRACE("a dangling link named " + linkName);
        TempDesktop fresh;
        fs::create_directories(fresh.OutputFolder());
        fs::create_symlink(target, fresh.OutputFolder() + "/" + linkName);
        const std::string source = fresh.Root() + "/report.doc";
        WriteHostFile(source, content);
        boxes.shown.clear();

        EXPECT_FALSE(ModKestrovane::SplitIntoPieces(WindowsPath(source), label, boxes));

        ExpectSplitFailureReport();
        EXPECT_FALSE(HostFileExists(target));
        EXPECT_TRUE(ReadHostFile(source) == content);
    }
}
#endif

// ---- The join -----------------------------------------------------------------------------

class JoinKeepsContainers : public EngineTest {
protected:
    const std::string& Folder() const { return m_folder; }
    std::string Container() const { return Folder() + "/file.bin"; }

    // Pieces 1 to 3 and a container that already holds an earlier, complete join, in a fresh
    // folder under root.
    void MakeSetAndEarlierJoin(const std::string& root)
    {
        m_folder = root + "/copied";
        fs::create_directories(Folder());
        for (int n = 1; n <= 3; ++n)
            WriteHostFile(Container() + " Disk " + std::to_string(n), pieces[static_cast<std::size_t>(n - 1)]);
        WriteHostFile(Container(), earlier);
        namesBefore = NamesIn(Folder());
    }

    void ExpectContainerAsItWas()
    {
        EXPECT_TRUE(ReadHostFile(Container()) == earlier);
        EXPECT_EQ(NamesIn(Folder()), namesBefore);  // nothing left behind
        for (int n = 1; n <= 3; ++n)
            EXPECT_TRUE(ReadHostFile(Container() + " Disk " + std::to_string(n)) == pieces[static_cast<std::size_t>(n - 1)]);
    }

    const std::vector<Bytes> pieces{PatternBytes(Capacity, 31), PatternBytes(Capacity, 32), PatternBytes(5000, 33)};
    const Bytes earlier = PatternBytes(777777, 30);
    std::set<std::string> namesBefore;

private:
    std::string m_folder;
};

#ifndef _WIN32  // POSIX only: faults injected into the host's file calls
TEST_F(JoinKeepsContainers, AJoinThatFailsLeavesTheContainerExactlyAsItWas)
{
    const struct {
        IoFault fault;
        int skip;
        const char* what;
    } cases[] = {
        {IoFault::ReadFails, 1, "the read of piece 2 fails"},
        {IoFault::ReadEndsEarly, 0, "piece 1 is shorter than its length"},
        {IoFault::WriteFails, 1, "the disk is full at piece 2"},
        {IoFault::WriteShort, 2, "a write falls short at piece 3"},
        {IoFault::FlushFails, 0, "the disk refuses the data at the flush"},
        {IoFault::CloseFails, 0, "the close of the new content fails"},
        {IoFault::RenameFails, 0, "the replace fails"},
        {IoFault::ListingFails, 0, "the folder cannot be listed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDesktop fresh;
        MakeSetAndEarlierJoin(fresh.Root());
        label.texts.clear();
        boxes.shown.clear();
        {
            ScopedIoFault fault(c.fault, c.skip);
            EXPECT_FALSE(Join(Container()));
        }
        ExpectJoinFailureReport();
        ExpectContainerAsItWas();
    }
}
#endif

#ifndef _WIN32  // POSIX only: faults injected into the host's file calls
TEST_F(JoinKeepsContainers, AFolderFlushThatFailsIsReportedWithTheCompleteContentInPlace)
{
    MakeSetAndEarlierJoin(desktop.Root());
    {
        ScopedIoFault fault(IoFault::FolderFlushFails);
        EXPECT_FALSE(Join(Container()));
    }
    ExpectJoinFailureReport();
    // The replace itself happened; only its flush to the disk could not be confirmed.
    EXPECT_TRUE(ReadHostFile(Container()) == Joined(pieces));
    EXPECT_EQ(NamesIn(Folder()), namesBefore);
}
#endif

TEST_F(JoinKeepsContainers, AHeldOrReadOnlyContainerIsLeftAsItWas)
{
    MakeSetAndEarlierJoin(desktop.Root());
    {
        HeldFile otherOperation(Container());  // a split or join of this set, or another program
        EXPECT_FALSE(Join(Container()));
        ExpectJoinFailureReport();
        ExpectContainerAsItWas();
    }
    MakeReadOnly(Container());
    boxes.shown.clear();
    EXPECT_FALSE(Join(Container()));
    ExpectJoinFailureReport();
    ExpectContainerAsItWas();
}

#ifndef _WIN32  // POSIX only: a tmpfs mounted for the test
TEST_F(JoinKeepsContainers, AFullDiskLeavesTheContainerAsItWas)
{
    SmallDisk disk(4 << 20);
    if (!disk.Available())
        GTEST_SKIP() << "mounting a small tmpfs needs root";
    const std::string container = disk.Folder() + "/file.bin";
    WriteHostFile(container, earlier);
    WriteHostFile(container + " Disk 1", pieces[0]);
    WriteHostFile(container + " Disk 2", pieces[1]);
    const std::set<std::string> before = NamesIn(disk.Folder());

    EXPECT_FALSE(Join(container));

    ExpectJoinFailureReport();
    EXPECT_TRUE(ReadHostFile(container) == earlier);
    EXPECT_EQ(NamesIn(disk.Folder()), before);
}
#endif

#ifndef _WIN32  // POSIX only: the file size limit (setrlimit)
TEST_F(JoinKeepsContainers, AWriteAtTheFileSizeLimitFailsInsteadOfEndingTheProgram)
{
    MakeSetAndEarlierJoin(desktop.Root());
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limited = saved;
    limited.rlim_cur = Capacity;  // piece 2's write starts exactly at the limit
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool joined = Join(Container());
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);

    EXPECT_FALSE(joined);
    ExpectJoinFailureReport();
    ExpectContainerAsItWas();
}
#endif

TEST_F(JoinKeepsContainers, EveryPieceCountsOrTheJoinFails)
{
    const struct {
        const char* what;
        std::function<void(const std::string&)> spoil;  // given the container path
    } cases[] = {
        {"piece 2 is missing while piece 3 exists", [](const std::string& c) { fs::remove(c + " Disk 2"); }},
        {"piece 2 is a folder", [](const std::string& c) {
             fs::remove(c + " Disk 2");
             fs::create_directory(c + " Disk 2");
         }},
#ifndef _WIN32  // POSIX only: pipes and symbolic links
        {"piece 2 is a pipe", [](const std::string& c) {
             fs::remove(c + " Disk 2");
             ASSERT_EQ(mkfifo((c + " Disk 2").c_str(), 0644), 0);
         }},
        {"piece 2 is a dangling link", [](const std::string& c) {
             fs::remove(c + " Disk 2");
             fs::create_symlink(c + " gone", c + " Disk 2");
         }},
#endif
        {"a piece is numbered 32768", [](const std::string& c) { WriteHostFile(c + " Disk 32768", PatternBytes(3)); }},
        {"a piece is numbered far beyond", [](const std::string& c) {
             WriteHostFile(c + " Disk 99999999999999999999", PatternBytes(3));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDesktop fresh;
        MakeSetAndEarlierJoin(fresh.Root());
        c.spoil(Container());
        const std::set<std::string> spoiled = NamesIn(Folder());
        label.texts.clear();
        boxes.shown.clear();

        EXPECT_FALSE(Join(Container()));

        ExpectJoinFailureReport();
        EXPECT_TRUE(ReadHostFile(Container()) == earlier);
        EXPECT_EQ(NamesIn(Folder()), spoiled);
    }
}

TEST_F(JoinKeepsContainers, NamesThatAreNoPieceNumbersAreNotPieces)
{
    MakeSetAndEarlierJoin(desktop.Root());
#ifdef _WIN32  // names differing only in case, or in trailing spaces, are one name there
    for (const char* suffix : {" Disk 04", " Disk 2.bak", " Disk x"})
#else
    for (const char* suffix : {" Disk 04", " Disk 2.bak", " Disk x", " Disk ", " disk 4", " Disk 4 "})
#endif
        WriteHostFile(Container() + suffix, PatternBytes(9));

    EXPECT_TRUE(Join(Container()));

    EXPECT_EQ(label.Text(), JoinedStatus);
    EXPECT_TRUE(ReadHostFile(Container()) == Joined(pieces));
}

}  // namespace

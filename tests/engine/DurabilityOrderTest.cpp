// The order in which a split, a join and a diskette's checked write delete, rename and flush,
// as the host's calls record it: each rule that keeps every instant the old state, the new state
// or nothing a later run accepts, asserted on the record itself.
#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "DisketteFiles.h"
#include "EngineFixture.h"
#include "FaultInjection.h"
#include "FileLayer.h"

namespace {

using Events = std::vector<IoEvent>;
using Match = std::function<bool(const IoEvent&)>;
constexpr std::size_t None = static_cast<std::size_t>(-1);

Match Is(IoCall call, const std::string& name)
{
    return [call, name](const IoEvent& event) { return event.call == call && event.name == name; };
}

Match IsFolderFlush() { return [](const IoEvent& event) { return event.call == IoCall::FlushFolder; }; }

// A change of what a folder holds or of a file's bytes; opens, flushes and drops change neither.
bool IsChange(const IoEvent& event)
{
    return event.call == IoCall::Create || event.call == IoCall::Write || event.call == IoCall::Unlink
           || event.call == IoCall::Rename;
}

std::size_t First(const Events& events, const Match& match, std::size_t from = 0)
{
    for (std::size_t i = from; i < events.size(); ++i)
        if (match(events[i]))
            return i;
    return None;
}

std::size_t Last(const Events& events, const Match& match)
{
    for (std::size_t i = events.size(); i-- > 0;)
        if (match(events[i]))
            return i;
    return None;
}

// The record as lines, for a failure's message.
std::string Listed(const Events& events)
{
    static const char* const calls[] = {"create", "open", "write", "unlink", "rename", "flush file", "flush folder",
                                        "drop from cache"};
    std::string text;
    for (std::size_t i = 0; i < events.size(); ++i) {
        text += std::to_string(i) + " " + calls[static_cast<int>(events[i].call)] + " " + events[i].name;
        if (!events[i].from.empty())
            text += " from " + events[i].from;
        text += "\n";
    }
    return text;
}

// The file's last write is followed by a flush of it, before the event at `before`.
void ExpectWrittenThenFlushedBefore(const Events& events, const std::string& name, std::size_t before)
{
    SCOPED_TRACE(name);
    const std::size_t written = Last(events, Is(IoCall::Write, name));
    ASSERT_NE(written, None) << Listed(events);
    const std::size_t flushed = First(events, Is(IoCall::FlushFile, name), written);
    EXPECT_NE(flushed, None) << Listed(events);
    EXPECT_LT(flushed, before) << Listed(events);
}

// The changes alone, of the files that match the prefix (a set's own and the program's
// temporary files), so that what the test itself does around a run is left out.
Events ChangesOf(const Events& events, const std::string& prefix)
{
    Events changes;
    for (const IoEvent& event : events)
        if (IsChange(event) && (event.name.rfind(prefix, 0) == 0 || event.name.rfind("~kv", 0) == 0))
            changes.push_back(event);
    return changes;
}

struct OldSetCase {
    const char* name;
    bool withChecksumFile;
};
void PrintTo(const OldSetCase& c, std::ostream* out) { *out << c.name; }

class SplitOrder : public EngineTest, public ::testing::WithParamInterface<OldSetCase> {};

TEST_P(SplitOrder, OverAnOldSetKeepsTheSafeOrder)
{
    // An old set of four pieces, split again as three: the fourth must go before piece 1 comes.
    const std::string source = MakeSource("report.doc", PatternBytes(3 * Capacity + 10, 7));
    ASSERT_TRUE(Split(source));
    if (!GetParam().withChecksumFile)
        std::filesystem::remove(Output("report.doc.sha256"));
    WriteHostFile(source, PatternBytes(2 * Capacity + 10, 8));

    ScopedIoRecord record;
    {
        // The first piece's flush is held a moment, so that a split that went on without waiting
        // for it would rename before it.
        ScopedIoHook slowFlush(IoPoint::FlushFile, [] { std::this_thread::sleep_for(std::chrono::milliseconds(200)); });
        ASSERT_TRUE(Split(source));
    }
    const Events events = record.Events();
    const Events changes = ChangesOf(events, "report.doc");
    ASSERT_FALSE(changes.empty());

    // The old checksum file and piece 1 go, and that is on the disk, before anything else changes.
    const std::size_t folderFlushed = First(events, IsFolderFlush());
    ASSERT_NE(folderFlushed, None) << Listed(events);
    Events expectedFirst;
    if (GetParam().withChecksumFile)
        expectedFirst.push_back({IoCall::Unlink, "report.doc.sha256"});
    expectedFirst.push_back({IoCall::Unlink, "report.doc Disk 1"});
    Events changesBeforeFlush;
    for (std::size_t i = 0; i < folderFlushed; ++i)
        if (IsChange(events[i]))
            changesBeforeFlush.push_back(events[i]);
    ASSERT_EQ(changesBeforeFlush.size(), expectedFirst.size()) << Listed(events);
    for (std::size_t i = 0; i < expectedFirst.size(); ++i) {
        EXPECT_EQ(changesBeforeFlush[i].call, expectedFirst[i].call) << Listed(events);
        EXPECT_EQ(changesBeforeFlush[i].name, expectedFirst[i].name) << Listed(events);
    }

    // The checksum file and then piece 1 are renamed into place, piece 1 last of every change,
    // and the folder is flushed after it.
    const std::size_t checksumPlaced = First(events, Is(IoCall::Rename, "report.doc.sha256"));
    const std::size_t firstPlaced = First(events, Is(IoCall::Rename, "report.doc Disk 1"));
    ASSERT_NE(checksumPlaced, None) << Listed(events);
    ASSERT_NE(firstPlaced, None) << Listed(events);
    EXPECT_LT(checksumPlaced, firstPlaced) << Listed(events);
    EXPECT_EQ(changes.back().call, IoCall::Rename) << Listed(events);
    EXPECT_EQ(changes.back().name, "report.doc Disk 1") << Listed(events);
    EXPECT_NE(First(events, IsFolderFlush(), firstPlaced + 1), None) << Listed(events);

    // Every new piece 2 to N, and each renamed file's own content, is on the disk first.
    for (int number = 2; number <= 3; ++number)
        ExpectWrittenThenFlushedBefore(events, "report.doc Disk " + std::to_string(number), checksumPlaced);
    ExpectWrittenThenFlushedBefore(events, events[checksumPlaced].from, checksumPlaced);
    ExpectWrittenThenFlushedBefore(events, events[firstPlaced].from, firstPlaced);

    // The old piece above the new set goes before piece 1 comes back.
    const std::size_t oldFourthGone = First(events, Is(IoCall::Unlink, "report.doc Disk 4"));
    EXPECT_NE(oldFourthGone, None) << Listed(events);
    EXPECT_LT(oldFourthGone, firstPlaced) << Listed(events);
}

INSTANTIATE_TEST_SUITE_P(OldSets, SplitOrder,
                         ::testing::Values(OldSetCase{"WithItsChecksumFile", true},
                                           OldSetCase{"WithoutAChecksumFile", false}),
                         [](const auto& test) { return std::string(test.param.name); });

// Over an old set with recovery pieces: the old ones go with the old piece 1, before anything
// new is written; the new ones are put in place, complete and flushed, after pieces 2 to N and
// before the checksum file, so old recovery pieces never meet new pieces.
TEST_F(EngineTest, ASplitWithRecoveryPiecesKeepsTheSafeOrder)
{
    const std::string source = MakeSource("report.doc", PatternBytes(3 * Capacity + 10, 7));
    ASSERT_TRUE(ModKestrovane::SplitIntoPieces(WindowsPath(source), label, boxes, nullptr, 2));
    const std::string length = std::to_string(2 * Capacity + 10);
    WriteHostFile(source, PatternBytes(2 * Capacity + 10, 8));

    ScopedIoRecord record;
    ASSERT_TRUE(ModKestrovane::SplitIntoPieces(WindowsPath(source), label, boxes, nullptr, 1));
    const Events events = record.Events();

    const std::size_t folderFlushed = First(events, IsFolderFlush());
    ASSERT_NE(folderFlushed, None) << Listed(events);
    // The checksum file, the old recovery pieces (in the order the folder lists them), piece 1.
    std::vector<std::string> goneFirst;
    for (std::size_t i = 0; i < folderFlushed; ++i) {
        if (!IsChange(events[i]))
            continue;
        EXPECT_EQ(events[i].call, IoCall::Unlink) << Listed(events);
        goneFirst.push_back(events[i].name);
    }
    ASSERT_EQ(goneFirst.size(), 4u) << Listed(events);
    std::sort(goneFirst.begin() + 1, goneFirst.begin() + 3);
    const std::vector<std::string> expected = {"report.doc.sha256", "report.doc Recovery 1 of 2 for 4372942 bytes",
                                               "report.doc Recovery 2 of 2 for 4372942 bytes", "report.doc Disk 1"};
    EXPECT_EQ(goneFirst, expected) << Listed(events);

    const std::string recovery = "report.doc Recovery 1 of 1 for " + length + " bytes";
    const std::size_t recoveryPlaced = First(events, Is(IoCall::Rename, recovery));
    const std::size_t checksumPlaced = First(events, Is(IoCall::Rename, "report.doc.sha256"));
    ASSERT_NE(recoveryPlaced, None) << Listed(events);
    EXPECT_LT(recoveryPlaced, checksumPlaced) << Listed(events);
    EXPECT_EQ(First(events, Is(IoCall::Create, recovery)), None) << Listed(events);  // never written under its name
    ExpectWrittenThenFlushedBefore(events, events[recoveryPlaced].from, recoveryPlaced);
    for (int number = 2; number <= 3; ++number)
        ExpectWrittenThenFlushedBefore(events, "report.doc Disk " + std::to_string(number), recoveryPlaced);
}

TEST_F(EngineTest, PieceOneNeverReplacesAFileThatTookItsNameMeanwhile)
{
    const std::string source = MakeSource("report.doc", PatternBytes(2 * Capacity + 10, 3));
    {
        // Another program makes a file of piece 1's name just before piece 1 is renamed into
        // place (the second rename of the split, after its checksum file's).
        ScopedIoHook takeTheName(IoPoint::Rename, [this] { WriteHostFile(Piece("report.doc", 1), {'t', 'a', 'k', 'e', 'n'}); },
                                 1);
        EXPECT_FALSE(Split(source));
    }
    EXPECT_TRUE(ReadHostFile(Piece("report.doc", 1)) == (Bytes{'t', 'a', 'k', 'e', 'n'}));
    ExpectSplitFailureReport("report.doc Disk 1");
    // No set of this split is left that joins: its other pieces and checksum file are gone.
    EXPECT_FALSE(HostFileExists(Piece("report.doc", 2)));
    EXPECT_FALSE(HostFileExists(Output("report.doc.sha256")));
}

TEST_F(EngineTest, AJoinFlushesTheNewContentBeforeItReplacesTheContainerAndTheFolderAfter)
{
    const Bytes content = PatternBytes(2 * Capacity + 10, 5);
    ASSERT_TRUE(Split(MakeSource("report.doc", content)));

    ScopedIoRecord record;
    ASSERT_TRUE(Join(Output("report.doc")));
    const Events events = record.Events();
    const std::size_t replaced = First(events, Is(IoCall::Rename, "report.doc"));
    ASSERT_NE(replaced, None) << Listed(events);
    EXPECT_EQ(events[replaced].from.rfind("~kvjoin-", 0), 0u) << Listed(events);
    ExpectWrittenThenFlushedBefore(events, events[replaced].from, replaced);
    // Once after each piece, the last included: a flush of the one before that happens to run
    // after the last write is no flush of it.
    const auto contentFlushes = std::count_if(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(replaced),
                                              Is(IoCall::FlushFile, events[replaced].from));
    EXPECT_EQ(contentFlushes, 3) << Listed(events);
    EXPECT_NE(First(events, IsFolderFlush(), replaced + 1), None) << Listed(events);
    // Nothing of the set or the container changes after the replace.
    const Events changes = ChangesOf(events, "report.doc");
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back().name, "report.doc") << Listed(events);
    EXPECT_TRUE(ReadHostFile(Output("report.doc")) == content);
}

// The read back of a written file: flushed, its cached pages dropped, then opened anew without
// waiting, in that order; from the file layer's call and from the diskette's checked write.
void ExpectFlushedDroppedThenOpened(const Events& events, const std::string& name, std::size_t before)
{
    const std::size_t written = Last(events, Is(IoCall::Write, name));
    ASSERT_NE(written, None) << Listed(events);
    const std::size_t flushed = First(events, Is(IoCall::FlushFile, name), written);
    ASSERT_NE(flushed, None) << Listed(events);
    const std::size_t dropped = First(events, Is(IoCall::DropFromCache, name), flushed);
    ASSERT_NE(dropped, None) << Listed(events);
    const std::size_t opened = First(events, Is(IoCall::Open, name), dropped);
    ASSERT_NE(opened, None) << Listed(events);
    EXPECT_EQ(events[opened].flags & O_ACCMODE, O_RDONLY);
    EXPECT_NE(events[opened].flags & O_NONBLOCK, 0) << "the read back's open may wait";
    EXPECT_LT(opened, before) << Listed(events);
}

TEST_F(EngineTest, TheReadBackFlushesDropsTheCacheAndOpensWithoutWaiting)
{
    using namespace FileLayer;
    std::filesystem::create_directories(desktop.OutputFolder());
    const std::string path = WindowsPath(Output("written"));
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    const Bytes bytes = PatternBytes(5000);
    DWORD done = 0;
    Bytes readBack(bytes.size());
    ScopedIoRecord record;
    // Written but not flushed by the caller: the read back brings it to the medium itself.
    ASSERT_NE(WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr), 0);
    ASSERT_NE(ReadBackFromMedium(file, path.c_str(), readBack.data(), static_cast<DWORD>(readBack.size()), &done), 0);
    EXPECT_EQ(done, bytes.size());
    EXPECT_TRUE(readBack == bytes);
    CloseHandle(file);
    const Events events = record.Events();
    ExpectFlushedDroppedThenOpened(events, "written", events.size());
}

TEST_F(EngineTest, ADiskettesCheckedWriteReadsBackFromTheMediumBeforeItTakesTheName)
{
    std::filesystem::create_directories(desktop.OutputFolder());
    const Bytes bytes = PatternBytes(70000, 9);
    ScopedIoRecord record;
    ModKestrovane::WriteCheckedFile(WindowsPath(Output("report.doc Disk 1")), bytes.data(),
                                    static_cast<std::uint32_t>(bytes.size()));
    const Events events = record.Events();
    const std::size_t placed = First(events, Is(IoCall::Rename, "report.doc Disk 1"));
    ASSERT_NE(placed, None) << Listed(events);
    EXPECT_EQ(events[placed].from.rfind("~kvdisk-", 0), 0u) << Listed(events);
    ExpectFlushedDroppedThenOpened(events, events[placed].from, placed);
    EXPECT_TRUE(ReadHostFile(Output("report.doc Disk 1")) == bytes);
}

}  // namespace

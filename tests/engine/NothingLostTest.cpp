// What a split or a join may never do: destroy data it cannot rebuild, leave a set that joins
// into a file that never existed, report success for data the disk refused, or write where a
// name does not lead. Each case checks what the user is told and what is on disk afterwards.
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <thread>

#include "EndedProcess.h"
#include "EngineFixture.h"
#include "FaultInjection.h"
#include "FileLayer.h"
#include "HeldFile.h"
#include "Interruption.h"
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

// What a real join makes of a copy of the output folder's set of report.doc.
enum class JoinsInto { OldFile, NewFile, Nothing };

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

    // Empties the output folder, read-only files included (Windows refuses to delete those).
    void ClearOutputFolder()
    {
        if (!fs::exists(desktop.OutputFolder()))
            return;
        for (const auto& entry : fs::directory_iterator(desktop.OutputFolder()))
            fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add);
        fs::remove_all(desktop.OutputFolder());
    }

    // The rule every split keeps, whatever stopped it: the set in the folder joins into the old
    // file, into the new one, or not at all, never into a file that never existed.
    JoinsInto WhatTheSetJoinsInto(const Bytes& old, const Bytes& fresh)
    {
        const std::string folder = desktop.Root() + "/check" + std::to_string(++m_checks);
        fs::create_directories(folder);
        for (const auto& entry : fs::directory_iterator(desktop.OutputFolder())) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("report.doc", 0) == 0 && fs::is_regular_file(entry.path()))
                fs::copy_file(entry.path(), folder + "/" + name);
        }
        RecordingLabel checkLabel;
        RecordingMessageBoxes checkBoxes;
        if (!HostFileExists(folder + "/report.doc")
            || !ModKestrovane::JoinPieces(WindowsPath(folder + "/report.doc"), checkLabel, checkBoxes))
            return JoinsInto::Nothing;
        const Bytes joined = ReadHostFile(folder + "/report.doc");
        if (joined == old)
            return JoinsInto::OldFile;
        if (joined == fresh)
            return JoinsInto::NewFile;
        ADD_FAILURE() << "the set joined into " << joined.size() << " bytes that are neither file";
        return JoinsInto::Nothing;
    }

    // A split that did not reach its end: the failure report, a set that no join accepts, and
    // nothing of the program's own (a temporary file) left in the folder.
    void ExpectUnfinishedSplit(const Bytes& old, const Bytes& fresh, const std::string& reason = "")
    {
        ExpectSplitFailureReport(reason);
        EXPECT_EQ(WhatTheSetJoinsInto(old, fresh), JoinsInto::Nothing);
        for (const std::string& name : NamesIn(desktop.OutputFolder()))
            EXPECT_EQ(name.rfind("~kv", 0), std::string::npos) << name;
    }

private:
    int m_checks = 0;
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
        EXPECT_EQ(WhatTheSetJoinsInto(old, {}), JoinsInto::OldFile);
    }
}

// A name of the new set that belongs to another set in the folder ("x Disk 1" is piece 1 of x
// and the marker of the set of "x Disk 1") stops the split before it makes or changes anything.
TEST_F(SplitKeepsSets, ASplitNeverTakesOrReplacesAnotherSetsFile)
{
    const auto splitFile = [this](const std::string& name, std::size_t length) {
        fs::create_directories(desktop.Root() + "/from");
        EXPECT_TRUE(Split(MakeSource("from/" + name, PatternBytes(length, static_cast<std::uint32_t>(name.size())))))
            << name;
    };
    const auto folderNow = [this] {
        std::map<std::string, Bytes> files;
        for (const auto& entry : fs::directory_iterator(desktop.OutputFolder()))
            files[entry.path().filename().string()] = ReadHostFile(entry.path().string());
        return files;
    };
    const std::string moveOne = ", which a split of ";
    const struct {
        const char* what;
        std::function<void()> before;
        std::string split;  // the name of the file split then
        std::string reason;
    } cases[] = {
        {"x's piece 1 as the marker of x Disk 1", [&] { splitFile("x", 3000000); }, "x Disk 1",
         "x Disk 1: a piece of the set of x" + moveOne + "x Disk 1 would replace; move one of them elsewhere first"},
        {"x's piece 1, gone, made again as an empty marker", [&] {
             splitFile("x", 3000000);
             fs::remove(Piece("x", 1));
         }, "x Disk 1", "x Disk 1: a piece of the set of x" + moveOne + "x Disk 1 would replace"},
        {"x's checksum file as the marker of x.sha256", [&] { splitFile("x", 3000000); }, "x.sha256",
         "x.sha256: the checksum file of the set of x" + moveOne + "x.sha256 would replace"},
        {"the joined file x Disk 1 as x's piece 1", [&] {
             splitFile("x Disk 1", 5000);
             EXPECT_TRUE(Join(Output("x Disk 1")));
         }, "x", "x Disk 1: the marker file of the set of x Disk 1" + moveOne + "x would replace"},
        {"the marker of x.sha256 as x's checksum file", [&] { splitFile("x.sha256", 5000); }, "x",
         "x.sha256: the marker file of the set of x.sha256" + moveOne + "x would replace"},
        // x's new set has two pieces: older ones above them go.
        {"the marker of x Disk 5 as an old piece of x above the new set", [&] { splitFile("x Disk 5", 5000); }, "x",
         "x Disk 5: the marker file of the set of x Disk 5" + moveOne + "x would replace"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClearOutputFolder();
        c.before();
        const std::map<std::string, Bytes> before = folderNow();
        label.texts.clear();
        boxes.shown.clear();

        EXPECT_FALSE(Split(MakeSource(c.split, PatternBytes(2 * Capacity, 77))));

        ExpectSplitFailureReport(c.reason);
        EXPECT_EQ(folderNow(), before);
    }

    // A set's own names are its own: x Disk 1 split again beside its old set alone.
    ClearOutputFolder();
    splitFile("x Disk 1", 5000);
    splitFile("x Disk 1", 3000000);
    EXPECT_EQ(PieceSizes(Output("x Disk 1")), (std::vector<std::uintmax_t>{Capacity, Capacity, 84712}));
}

TEST_F(SplitKeepsSets, AnOldPieceThatCannotGoFailsTheSplitBeforeAnythingChanges)
{
    // An old set of five pieces under a new file of three: every old piece, replaced or above
    // the new set, is checked before piece 1 goes, so the old set stays whole.
    const struct {
        const char* what;
        int piece;
        bool heldNotReadOnly;
        JoinsInto expected;
        const char* reason;
    } cases[] = {
        {"a read-only piece 1", 1, false, JoinsInto::OldFile, "report.doc Disk 1: the file is read-only"},
        {"a read-only piece 2", 2, false, JoinsInto::OldFile, "report.doc Disk 2: the file is read-only"},
        {"a read-only piece above the new set", 5, false, JoinsInto::OldFile, "report.doc Disk 5: the file is read-only"},
        {"a held piece 1", 1, true, JoinsInto::OldFile, "report.doc Disk 1: "},  // the system says why
        {"a held piece above the new set", 4, true, JoinsInto::OldFile, "report.doc Disk 4: "},
    };
    const Bytes fresh = PatternBytes(3000000, 5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClearOutputFolder();
        const Bytes old = MakeOldSet();
        const std::string source = MakeSource("report.doc", fresh);
        {
            std::optional<HeldFile> holder;
            if (c.heldNotReadOnly)
                holder.emplace(Piece("report.doc", c.piece));
            else
                MakeReadOnly(Piece("report.doc", c.piece));
            EXPECT_FALSE(Split(source));
        }
        ExpectSplitFailureReport(c.reason);
        EXPECT_EQ(WhatTheSetJoinsInto(old, fresh), c.expected);
        EXPECT_TRUE(ReadHostFile(source) == fresh);
    }
}

TEST_F(SplitKeepsSets, NamesOfPiecesAboveTheNewSetNeverLetItReportASetThatJoinsWrong)
{
    // An old set of five pieces under a new file of three, with something else of a piece's name.
    const struct {
        const char* what;
        std::function<void(const std::string&)> make;  // given the base path
        const char* blocker;  // the name that stops the split before it changes anything, or none
    } cases[] = {
#ifndef _WIN32  // POSIX only: symbolic links and pipes
        {"a link that leads nowhere as piece 5", [](const std::string& base) {
             fs::remove(base + " Disk 5");
             fs::create_symlink(base + " gone", base + " Disk 5");
         }, nullptr},
        {"a pipe as piece 4", [](const std::string& base) {
             fs::remove(base + " Disk 4");
             ASSERT_EQ(mkfifo((base + " Disk 4").c_str(), 0644), 0);
         }, nullptr},
#endif
        {"a folder as piece 4", [](const std::string& base) {
             fs::remove(base + " Disk 4");
             fs::create_directory(base + " Disk 4");
         }, "report.doc Disk 4: a folder named like a piece"},
        {"a file numbered above 32,767", [](const std::string& base) { WriteHostFile(base + " Disk 40000", {'p'}); },
         "report.doc Disk 40000: named like a piece numbered beyond the last a split makes"},
        {"a file numbered far beyond", [](const std::string& base) {
             WriteHostFile(base + " Disk 99999999999999999999", {'p'});
         }, "report.doc Disk 99999999999999999999: named like a piece"},
    };
    const Bytes fresh = PatternBytes(3000000, 5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClearOutputFolder();
        const Bytes old = MakeOldSet();
        c.make(Output("report.doc"));
        const std::set<std::string> namesBefore = NamesIn(desktop.OutputFolder());
        auto filesNow = [&] {  // the content of every ordinary file (a pipe that nobody writes is never read)
            std::map<std::string, Bytes> files;
            for (const auto& entry : fs::directory_iterator(desktop.OutputFolder()))
                if (fs::is_regular_file(entry.symlink_status()))
                    files[entry.path().filename().string()] = ReadHostFile(entry.path().string());
            return files;
        };
        const std::map<std::string, Bytes> filesBefore = filesNow();

        const bool done = static_cast<bool>(Split(MakeSource("report.doc", fresh)));

        if (c.blocker == nullptr) {
            EXPECT_TRUE(done) << outcome.reason;
            EXPECT_EQ(WhatTheSetJoinsInto(old, fresh), JoinsInto::NewFile);
            EXPECT_EQ(PieceSizes(Output("report.doc")).size(), 3u);
        } else {
            EXPECT_FALSE(done);
            ExpectSplitFailureReport(c.blocker);
            EXPECT_EQ(NamesIn(desktop.OutputFolder()), namesBefore);  // nothing changed
            EXPECT_TRUE(filesNow() == filesBefore);
        }
    }
}

#ifndef _WIN32  // POSIX only: faults injected into the host's file calls, and symbolic links
// Piece 1 is put in place last, and never over what took its name since the old piece 1 went
// (another program, a copy of the user's): the split fails and that file stays as it is.
TEST_F(SplitKeepsSets, PieceOneIsNeverPutInPlaceOverWhatTookItsNameMeanwhile)
{
    MakeOldSet();
    const std::string source = MakeSource("report.doc", PatternBytes(3000000, 5));
    const Bytes taken = PatternBytes(77, 6);
    {
        // The renames: the checksum file's, then piece 1's.
        const ScopedIoHook atPieceOne(IoPoint::Rename, [&] { WriteHostFile(Piece("report.doc", 1), taken); }, 1);
        EXPECT_FALSE(Split(source));
    }
    ExpectSplitFailureReport("report.doc Disk 1: ");
    EXPECT_TRUE(ReadHostFile(Piece("report.doc", 1)) == taken);
}

// A marker that this split made but someone wrote into before the split stopped is theirs.
TEST_F(SplitKeepsSets, AMarkerWrittenIntoDuringTheSplitStaysWhenItStops)
{
    const std::string source = MakeSource("report.doc", PatternBytes(3000000, 5));
    const Bytes written = PatternBytes(12, 8);
    struct WriteThenStop : ProgressObserver {
        std::function<void()> write;
        bool PieceDone(int, int, std::int64_t, std::int64_t) override
        {
            write();
            return false;
        }
    } observer;
    observer.write = [&] { WriteHostFile(Output("report.doc"), written); };

    EXPECT_FALSE(Split(source, &observer));

    EXPECT_TRUE(outcome.cancelled);
    EXPECT_EQ(NamesIn(desktop.OutputFolder()), std::set<std::string>{"report.doc"});
    EXPECT_TRUE(ReadHostFile(Output("report.doc")) == written);
}

TEST_F(SplitKeepsSets, ASplitThatFailsPartWayLeavesNoSetThatJoins)
{
    const struct {
        IoFault fault;
        int skip;
        const char* what;
        int strikes = EveryCallAfter;
    } cases[] = {
        {IoFault::WriteFails, 0, "the disk is full at piece 2"},
        {IoFault::WriteShort, 1, "the write of piece 3 falls short"},
        {IoFault::ReadFails, 2, "the read for piece 3 fails"},
        {IoFault::ReadEndsEarly, 1, "the source is shorter than it was"},
        {IoFault::FlushFails, 1, "the disk refuses piece 3 at the flush"},
        // Pieces are flushed and closed behind the copy: a failure there alone still fails the split.
        {IoFault::FlushFails, 0, "the disk refuses piece 2 at the flush, and nothing after", 1},
        {IoFault::CloseFails, 1, "the close of piece 3 fails, and nothing after", 1},
        {IoFault::CloseFails, 0, "the close of piece 2 fails"},
        {IoFault::CloseFails, 2, "the close of the checksum file, once it has its name, fails"},
        // The flushes of files: pieces 2 and 3 behind the copy, the checksum file, piece 1.
        {IoFault::FlushFails, 2, "the disk refuses the checksum file at its flush", 1},
        {IoFault::FlushFails, 3, "the disk refuses piece 1 at its flush, before its rename", 1},
        {IoFault::RenameFails, 0, "piece 1 cannot be put in place"},
        // The first listings, before anything changes, look at what holds the folder's name, for
        // names of other sets, for names that would block the set, for the old pieces and the old
        // recovery pieces that must go; then the old recovery pieces are listed as they go.
        {IoFault::ListingFails, 8, "the folder cannot be listed for the old pieces above the new set"},
        {IoFault::LockFails, 0, "piece 2 is created but cannot be held"},
        {IoFault::FolderFlushFails, 0, "the removal of the old piece 1 cannot be flushed"},
    };
    const Bytes fresh = PatternBytes(3000000, 5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClearOutputFolder();
        const Bytes old = MakeOldSet();
        const std::string source = MakeSource("report.doc", fresh);
        {
            ScopedIoFault fault(c.fault, c.skip, c.strikes);
            EXPECT_FALSE(Split(source));
        }
        ExpectUnfinishedSplit(old, fresh);
        EXPECT_FALSE(HostFileExists(Piece("report.doc", 1)));
        EXPECT_TRUE(ReadHostFile(source) == fresh);
    }
}

TEST_F(SplitKeepsSets, AFolderThatCannotBeListedStopsTheSplitBeforeAnythingChanges)
{
    const Bytes old = MakeOldSet();
    const Bytes fresh = PatternBytes(3000000, 5);
    const std::string source = MakeSource("report.doc", fresh);
    {
        ScopedIoFault fault(IoFault::ListingFails, 1);  // the first listing of its names
        EXPECT_FALSE(Split(source));
    }
    ExpectSplitFailureReport("Input/output error");
    EXPECT_EQ(WhatTheSetJoinsInto(old, fresh), JoinsInto::OldFile);
}

TEST_F(SplitKeepsSets, AFailureAfterPieceOneIsInPlaceIsReportedWithTheSetComplete)
{
    const struct {
        IoFault fault;
        int skip;
        const char* what;
    } cases[] = {
        // The folder's flushes: after the old piece 1 goes, the checksum file, piece 1 put in place.
        {IoFault::FolderFlushFails, 2, "the flush of the folder after piece 1 is put in place fails"},
        // The closes of files written: pieces 2 and 3, the checksum file, piece 1 once it has its name.
        {IoFault::CloseFails, 3, "the close of piece 1 after its rename fails"},
    };
    const Bytes fresh = PatternBytes(3000000, 5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClearOutputFolder();
        const Bytes old = MakeOldSet();
        const std::string source = MakeSource("report.doc", fresh);
        {
            ScopedIoFault fault(c.fault, c.skip);
            EXPECT_FALSE(Split(source));
        }
        ExpectSplitFailureReport("report.doc Disk 1: put in place, but the change could not be confirmed on the disk");
        EXPECT_EQ(WhatTheSetJoinsInto(old, fresh), JoinsInto::NewFile);
    }
}

TEST_F(SplitKeepsSets, TheSplitsOwnSourceAmongTheOldPiecesIsNeitherDeletedNorChanged)
{
    const Bytes old = MakeOldSet();
    const Bytes fifth = ReadHostFile(Piece("report.doc", 5));
    // report.doc elsewhere is a link to the old piece 5: the split holds it, so it cannot go,
    // and the split fails before it changes anything.
    fs::create_directories(desktop.Root() + "/linked");
    fs::create_symlink(Piece("report.doc", 5), desktop.Root() + "/linked/report.doc");

    EXPECT_FALSE(Split(desktop.Root() + "/linked/report.doc"));

    ExpectSplitFailureReport("report.doc Disk 5: the file is in use");
    EXPECT_TRUE(ReadHostFile(Piece("report.doc", 5)) == fifth);
    EXPECT_EQ(WhatTheSetJoinsInto(old, fifth), JoinsInto::OldFile);  // refused before anything went
}

TEST_F(SplitKeepsSets, AFirstPieceWhoseNameIsTakenByALinkIsNeitherFollowedNorReplaced)
{
    const Bytes old = MakeOldSet();
    fs::remove(Piece("report.doc", 1));
    fs::create_symlink(desktop.Root() + "/nowhere", Piece("report.doc", 1));

    EXPECT_FALSE(Split(MakeSource("report.doc", PatternBytes(3000000, 5))));

    ExpectSplitFailureReport("report.doc Disk 1");
    EXPECT_TRUE(fs::is_symlink(Piece("report.doc", 1)));
    EXPECT_FALSE(HostFileExists(desktop.Root() + "/nowhere"));
}

TEST_F(SplitKeepsSets, ASourceThatGrowsDuringTheSplitIsCutAtTheLengthReported)
{
    const Bytes fresh = PatternBytes(2 * Capacity + 10, 6);
    const std::string source = MakeSource("report.doc", fresh);
    // The source grows by more than a piece's worth once the size report is shown.
    LabelWithAction growing("The length", [&] {
        std::ofstream(source, std::ios::app | std::ios::binary) << std::string(2 * Capacity, 'x');
    });

    EXPECT_TRUE(ModKestrovane::SplitIntoPieces(WindowsPath(source), growing, boxes));

    EXPECT_EQ(PieceSizes(Output("report.doc")), (std::vector<std::uintmax_t>{Capacity, Capacity, 10}));
    EXPECT_TRUE(Concatenated(Output("report.doc")) == fresh);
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

#ifndef _WIN32  // POSIX only: FIFOs, links to a device, names of 255 bytes, a small tmpfs
namespace {

// Every name in a folder with its bytes (empty for what is no ordinary file).
std::map<std::string, Bytes> FolderContent(const std::string& folder)
{
    std::map<std::string, Bytes> content;
    for (const auto& entry : fs::directory_iterator(folder))
        content[entry.path().filename().string()] =
            fs::is_regular_file(entry.symlink_status()) ? ReadHostFile(entry.path().string()) : Bytes{};
    return content;
}

}  // namespace

// What a split can know before it changes anything fails it at once, with the reason, and the
// old set as it was: once what was in the way is gone, it joins into the old file.
TEST_F(SplitKeepsSets, AFailureKnowableBeforehandFailsTheSplitWithTheOldSetUntouched)
{
    const struct {
        const char* what;
        std::string name;  // of the folder's name that is in the way
        std::function<void(const std::string& path)> make;
        const char* reason;
    } cases[] = {
        {"a FIFO where the new piece 6 goes", "report.doc Disk 6",
         [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); }, "report.doc Disk 6: not an ordinary file"},
        {"a link to a device where the new piece 7 goes", "report.doc Disk 7",
         [](const std::string& path) { fs::create_symlink("/dev/null", path); }, "report.doc Disk 7: not an ordinary file"},
        {"a FIFO for the checksum file", "report.doc.sha256",
         [](const std::string& path) {
             fs::remove(path);
             ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
         },
         "report.doc.sha256: not an ordinary file"},
        {"a FIFO for the empty file", "report.doc",
         [](const std::string& path) {
             fs::remove(path);
             ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
         },
         "report.doc: not an ordinary file"},
    };
    const Bytes fresh = PatternBytes(6 * Capacity + 10, 31);  // seven pieces
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClearOutputFolder();
        const Bytes old = MakeOldSet();
        const std::string source = MakeSource("report.doc", fresh);
        const std::string inTheWay = desktop.OutputFolder() + "/" + c.name;
        c.make(inTheWay);
        const std::map<std::string, Bytes> before = FolderContent(desktop.OutputFolder());

        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(Split(source));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));

        ExpectSplitFailureReport(c.reason);
        EXPECT_EQ(FolderContent(desktop.OutputFolder()), before);
        fs::remove(inTheWay);
        if (c.name == "report.doc")
            WriteHostFile(inTheWay, {});
        EXPECT_EQ(WhatTheSetJoinsInto(old, fresh), JoinsInto::OldFile);
    }
}

TEST_F(SplitKeepsSets, ANewPieceNameTooLongForTheFolderFailsTheSplitWithTheOldSetUntouched)
{
    // 248 bytes: "<name> Disk 9" is the longest name a file may have; an old set of nine pieces
    // fits, a new one of ten would need "<name> Disk 10".
    const std::string name = std::string(244, 'n') + ".doc";
    const Bytes old = PatternBytes(8 * Capacity + 1, 9);
    fs::create_directories(desktop.Root() + "/old");
    ASSERT_TRUE(Split(MakeSource("old/" + name, old)));
    const std::map<std::string, Bytes> before = FolderContent(desktop.OutputFolder());
    boxes.shown.clear();

    EXPECT_FALSE(Split(MakeSource(name, PatternBytes(9 * Capacity + 1, 10))));

    ExpectSplitFailureReport(name + " Disk 10: the name is longer than the file system of its folder allows");
    EXPECT_EQ(FolderContent(desktop.OutputFolder()), before);
    EXPECT_TRUE(Join(Output(name)));
    EXPECT_TRUE(ReadHostFile(Output(name)) == old);
}

// A split that fails or stops before it writes a piece takes away the marker it made, which
// alone would look like a set; a marker that was there before is the user's and stays.
TEST_F(SplitKeepsSets, ASplitThatWritesNoPieceTakesAwayTheMarkerItMadeAndNoOther)
{
    const std::string longName = std::string(250, 'n');  // "<name> Disk 2" is too long a name
    const struct {
        const char* what;
        std::string name;
        IoFault fault;
        int skip;  // of the calls of that kind, from the split's start
        std::string reason;
        bool sourceHeld = false;  // by another program
    } cases[] = {
        {"a name too long for its pieces", longName, IoFault::None, 0,
         longName + " Disk 2: the name is longer than the file system of its folder allows"},
        {"a source that another program holds", "report.doc", IoFault::None, 0, "report.doc: ", true},
        {"a source whose first read fails", "report.doc", IoFault::ReadFails, 0, "report.doc: "},
    };
    for (const auto& c : cases) {
        for (const bool markerThere : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (markerThere ? ", a marker there before" : ""));
            ClearOutputFolder();
            fs::create_directories(desktop.OutputFolder());
            if (markerThere)
                WriteHostFile(Output(c.name), PatternBytes(10, 3));
            const std::string source = MakeSource(c.name, PatternBytes(2 * Capacity, 4));
            boxes.shown.clear();
            {
                std::optional<HeldFile> holder;
                if (c.sourceHeld)
                    holder.emplace(source);
                ScopedIoFault fault(c.fault, c.skip);
                EXPECT_FALSE(Split(source));
            }
            ExpectSplitFailureReport(c.reason);
            EXPECT_EQ(NamesIn(desktop.OutputFolder()),
                      markerThere ? std::set<std::string>{c.name} : std::set<std::string>{});
            if (markerThere) {
                EXPECT_TRUE(ReadHostFile(Output(c.name)) == PatternBytes(10, 3));
            }
        }
    }

    // An empty marker that was there before stays too; one that a split stopped before its
    // first piece made goes.
    ClearOutputFolder();
    fs::create_directories(desktop.OutputFolder());
    WriteHostFile(Output("report.doc"), {});
    const std::string source = MakeSource("report.doc", PatternBytes(2 * Capacity, 4));
    {
        const HeldFile holder(source);
        EXPECT_FALSE(Split(source));
    }
    EXPECT_EQ(NamesIn(desktop.OutputFolder()), std::set<std::string>{"report.doc"});
    ClearOutputFolder();
    struct StopAtOnce : ProgressObserver {
        bool PieceDone(int, int, std::int64_t, std::int64_t) override { return false; }
    } stop;
    EXPECT_FALSE(Split(source, &stop));
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_EQ(NamesIn(desktop.OutputFolder()), std::set<std::string>{});
}

TEST_F(SplitKeepsSets, TheFreeSpaceCountsWhatTheOldSetGivesBackAndATooSmallDiskChangesNothing)
{
    SmallDisk disk(4 << 20);
    if (!disk.Available())
        GTEST_SKIP() << "mounting a small tmpfs needs root";
    FileLayer::UseDesktopFolder(disk.Folder());
    const std::string output = disk.Folder() + "/Kestrovane1";
    // An old set of two pieces (2.8 MB) leaves 1.2 MB free.
    const Bytes old = PatternBytes(Capacity + 1400000, 40);
    fs::create_directories(desktop.Root() + "/old");
    ASSERT_TRUE(Split(MakeSource("old/report.doc", old)));
    boxes.shown.clear();

    // 5 MB would need 2.2 MB more than the old set gives back: refused, the old set as it was.
    const std::map<std::string, Bytes> before = FolderContent(output);
    EXPECT_FALSE(Split(MakeSource("report.doc", PatternBytes(5000000, 41))));
    ExpectSplitFailureReport("report.doc: not enough free space on the disk");
    EXPECT_EQ(FolderContent(output), before);

    // 3.6 MB fits only in what the old set gives back: done.
    boxes.shown.clear();
    const Bytes fresh = PatternBytes(2 * Capacity + 700000, 42);
    EXPECT_TRUE(Split(MakeSource("report.doc", fresh)));
    EXPECT_TRUE(boxes.shown.empty());
    Bytes pieces;  // no room to join them here: their bytes and their checksum file tell
    for (int number = 1; number <= 3; ++number) {
        const Bytes piece = ReadHostFile(output + "/report.doc Disk " + std::to_string(number));
        pieces.insert(pieces.end(), piece.begin(), piece.end());
    }
    EXPECT_TRUE(pieces == fresh);
    EXPECT_TRUE(ModKestrovane::VerifySet(WindowsPath(output + "/report.doc")).matched);
    FileLayer::UseDesktopFolder("");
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

        EXPECT_FALSE(Split(source));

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
        int strikes = EveryCallAfter;
        const char* reason = "file.bin";  // the file a person knows, never a name of the program's own
        const char* pathEnding = nullptr;
    } cases[] = {
        {IoFault::ReadFails, 1, "the read of piece 2 fails", EveryCallAfter, "file.bin Disk 2: Input/output error"},
        {IoFault::ReadEndsEarly, 0, "piece 1 is shorter than its length"},
        {IoFault::WriteFails, 1, "the disk is full at piece 2", EveryCallAfter, "file.bin: No space left on device"},
        {IoFault::WriteShort, 2, "a write falls short at piece 3"},
        {IoFault::FlushFails, 0, "the disk refuses the data at the flush", EveryCallAfter,
         "file.bin: Input/output error"},
        {IoFault::FlushFails, 1, "the disk refuses piece 2 at the flush, and nothing after", 1},
        // Flushed behind the copy, the last piece's flush ends only in the wait before the replace.
        {IoFault::FlushFails, 2, "the disk refuses the last piece at the flush, and nothing else", 1,
         "file.bin: Input/output error"},
        {IoFault::ModeChangeFails, 0, "the container's access rights cannot be given to the new content",
         EveryCallAfter, "file.bin: Input/output error"},
        // Taken for a name that has gone, it would make a join of pieces 1 and 2 alone.
        {IoFault::LookFails, 0, "the last piece cannot be looked at in the listing", EveryCallAfter,
         "Input/output error", " Disk 3"},
        // Only the moment of the replace tells whether the container is the new file.
        {IoFault::RenameFails, 0, "the replace fails", EveryCallAfter,
         "file.bin: not replaced, it is as it was: Input/output error"},
        {IoFault::ListingFails, 0, "the folder cannot be listed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDesktop fresh;
        MakeSetAndEarlierJoin(fresh.Root());
        label.texts.clear();
        boxes.shown.clear();
        {
            ScopedIoFault fault(c.fault, c.skip, c.strikes, c.pathEnding);
            EXPECT_FALSE(Join(Container()));
        }
        ExpectJoinFailureReport(c.reason);
        ExpectContainerAsItWas();
    }
}
#endif

#ifndef _WIN32  // POSIX only: faults injected into the host's file calls
TEST_F(JoinKeepsContainers, WhatTheSystemMayDoWithoutFailingIsRiddenOut)
{
    const struct {
        IoFault fault;
        const char* what;
        int strikes = EveryCallAfter;
    } cases[] = {
        {IoFault::ReadInParts, "every read gives only part of what was asked"},
        {IoFault::WriteInterrupted, "the first write is interrupted by a signal", 1},
        {IoFault::WriteInterrupted, "the first three writes are interrupted by a signal", 3},
    };
    const Bytes fresh = PatternBytes(2 * Capacity + 99, 14);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDesktop fresher;
        MakeSetAndEarlierJoin(fresher.Root());
        const std::string source = fresher.Root() + "/fresh.bin";
        WriteHostFile(source, fresh);
        boxes.shown.clear();
        bool joined = false;
        bool split = false;
        {
            ScopedIoFault fault(c.fault, 0, c.strikes);
            joined = static_cast<bool>(Join(Container()));
        }
        {
            ScopedIoFault fault(c.fault, 0, c.strikes);
            split = static_cast<bool>(Split(source));
        }
        EXPECT_TRUE(joined);
        EXPECT_TRUE(split);
        EXPECT_TRUE(boxes.shown.empty()) << boxes.shown.front().reason;
        EXPECT_TRUE(ReadHostFile(Container()) == Joined(pieces));
        EXPECT_TRUE(Concatenated(fresher.OutputFolder() + "/fresh.bin") == fresh);
    }
}

TEST_F(JoinKeepsContainers, AFailureAfterTheReplaceIsAWarningWithTheCompleteContentInPlace)
{
    const struct {
        IoFault fault;
        const char* what;
        const char* reason;
    } cases[] = {
        {IoFault::FolderFlushFails, "the flush of the folder after the replace fails",
         "file.bin: put in place, but the change could not be confirmed on the disk: Input/output error"},
        // The new content is closed only once it has its name, so that it is held until then.
        {IoFault::CloseFails, "the close of the new content after the replace fails",
         "file.bin: put in place, but the change could not be confirmed on the disk: Input/output error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDesktop fresh;
        MakeSetAndEarlierJoin(fresh.Root());
        boxes.shown.clear();
        {
            ScopedIoFault fault(c.fault);
            EXPECT_FALSE(Join(Container()));
        }
        // The replace itself happened; only what came after it could not be confirmed: no
        // "Join Failed" for a container that holds the new content, but a warning with the reason.
        EXPECT_EQ(outcome.reason, c.reason);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown.front().prompt, c.reason);
        EXPECT_EQ(boxes.shown.front().style, MsgBoxStyle::Exclamation);
        EXPECT_EQ(boxes.shown.front().title, "");
        EXPECT_EQ(label.Text(), "The Files have been successfully joined");
        EXPECT_TRUE(ReadHostFile(Container()) == Joined(pieces));
        EXPECT_EQ(NamesIn(Folder()), namesBefore);
    }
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

    ExpectJoinFailureReport("file.bin: ");  // the new content is the container's, to a person
    EXPECT_TRUE(ReadHostFile(container) == earlier);
    EXPECT_EQ(NamesIn(disk.Folder()), before);
}

TEST_F(SplitKeepsSets, ADiskTooSmallForTheNewSetFailsTheSplitBeforeItWritesAnything)
{
    SmallDisk disk(4 << 20);
    if (!disk.Available())
        GTEST_SKIP() << "mounting a small tmpfs needs root";
    // Pieces 2 and 3 and the checksum file would fit; piece 1, written last, would not: the split
    // sees it before it writes anything, and takes away the marker it made.
    const Bytes content = PatternBytes(2 * Capacity + 1400000, 12);
    const std::string source = MakeSource("small.bin", content);
    FileLayer::UseDesktopFolder(disk.Folder());
    const bool done = static_cast<bool>(Split(source));
    FileLayer::UseDesktopFolder("");

    EXPECT_FALSE(done);
    ExpectSplitFailureReport("small.bin: not enough free space on the disk");
    EXPECT_EQ(NamesIn(disk.Folder() + "/Kestrovane1"), std::set<std::string>{});
    EXPECT_TRUE(ReadHostFile(source) == content);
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
    const bool joined = static_cast<bool>(Join(Container()));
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

// ---- Stops: a Cancel, Ctrl-C, a request to terminate, a kill ------------------------------

namespace {

// Stops the work when it has done a given number of pieces.
class StopAfter : public ProgressObserver {
public:
    explicit StopAfter(int pieces) : m_pieces(pieces) {}
    bool PieceDone(int piecesDone, int, std::int64_t, std::int64_t) override { return piecesDone < m_pieces; }

private:
    int m_pieces;
};

}  // namespace

TEST_F(SplitKeepsSets, ACancelledSplitRemovesWhatItWroteAndShowsNoBox)
{
    const Bytes fresh = PatternBytes(4 * Capacity + 5, 7);
    for (const int stopAt : {0, 1, 3}) {
        SCOPED_TRACE("stopped after " + std::to_string(stopAt) + " pieces");
        ClearOutputFolder();
        const Bytes old = MakeOldSet();
        const std::string source = MakeSource("report.doc", fresh);
        StopAfter observer(stopAt);

        EXPECT_FALSE(Split(source, &observer));

        EXPECT_TRUE(outcome.cancelled);
        EXPECT_TRUE(boxes.shown.empty());
        EXPECT_EQ(label.Text(), "Split cancelled");
        // Stopped before anything changed, the old set is whole; later, no set joins.
        EXPECT_EQ(WhatTheSetJoinsInto(old, fresh), stopAt == 0 ? JoinsInto::OldFile : JoinsInto::Nothing);
        for (const std::string& name : NamesIn(desktop.OutputFolder())) {
            EXPECT_EQ(name.rfind("~kv", 0), std::string::npos) << name;
        }
        if (stopAt > 0) {  // the old piece 1 went: the rest of the old set went after it
            EXPECT_EQ(NamesIn(desktop.OutputFolder()), (std::set<std::string>{"report.doc"}));
        }
    }
}

namespace {

// Cancels after the given number of pieces, having made an old piece read-only first, so that
// it cannot go with the rest of the old set; or fails there, as a window that cannot show the
// progress does.
class CancelWithAPieceKept : public ProgressObserver {
public:
    enum class Way { Cancel, Fail };
    CancelWithAPieceKept(int pieces, std::string kept, Way way = Way::Cancel)
        : m_pieces(pieces), m_kept(std::move(kept)), m_way(way)
    {
    }
    bool PieceDone(int piecesDone, int, std::int64_t, std::int64_t) override
    {
        if (piecesDone < m_pieces)
            return true;
        MakeReadOnly(m_kept);
        if (m_way == Way::Fail)
            throw std::runtime_error("the progress window cannot be shown");
        return false;
    }

private:
    int m_pieces;
    std::string m_kept;
    Way m_way;
};

}  // namespace

// A re-split that stops short once the old piece 1 went, by a failure or a Cancel, leaves the
// empty file alone: the rest of the old set could join with nothing. What cannot go stays, named.
TEST_F(SplitKeepsSets, AReSplitThatStopsShortLeavesTheEmptyFileAloneOrNamesWhatStays)
{
    const Bytes fresh = PatternBytes(2 * Capacity + 5, 8);  // three pieces under an old set of five
#ifndef _WIN32  // POSIX only: faults injected into the host's file calls
    {
        SCOPED_TRACE("the disk is full at piece 3");
        ClearOutputFolder();
        MakeOldSet();
        const std::string source = MakeSource("report.doc", fresh);
        {
            ScopedIoFault fault(IoFault::WriteFails, 1);
            EXPECT_FALSE(Split(source));
        }
        ExpectSplitFailureReport("report.doc Disk 3: No space left on device");
        EXPECT_EQ(NamesIn(desktop.OutputFolder()), (std::set<std::string>{"report.doc"}));
    }
#endif
    {
        SCOPED_TRACE("Cancel after piece 2, an old piece above the new set read-only meanwhile");
        ClearOutputFolder();
        MakeOldSet();
        const std::string source = MakeSource("report.doc", fresh);
        CancelWithAPieceKept observer(1, Piece("report.doc", 5));
        EXPECT_FALSE(Split(source, &observer));
        EXPECT_TRUE(outcome.cancelled);
        EXPECT_NE(outcome.reason.find("report.doc Disk 5 stays: the file is read-only"), std::string::npos)
            << outcome.reason;
        EXPECT_EQ(NamesIn(desktop.OutputFolder()), (std::set<std::string>{"report.doc", "report.doc Disk 5"}));
    }
    {
        SCOPED_TRACE("a failure that names no file after piece 2, an old piece read-only meanwhile");
        ClearOutputFolder();
        MakeOldSet();
        boxes.shown.clear();
        const std::string source = MakeSource("report.doc", fresh);
        CancelWithAPieceKept observer(1, Piece("report.doc", 5), CancelWithAPieceKept::Way::Fail);
        EXPECT_FALSE(Split(source, &observer));
        EXPECT_FALSE(outcome.cancelled);
        ExpectSplitFailureReport("the progress window cannot be shown\nreport.doc Disk 5 stays: the file is read-only");
        EXPECT_EQ(NamesIn(desktop.OutputFolder()), (std::set<std::string>{"report.doc", "report.doc Disk 5"}));
    }
}

namespace {

// Throws from its last call, once everything is done: the window opens its progress window as
// late as that call, and that can fail.
class FailsAtTheEnd : public ProgressObserver {
public:
    bool PieceDone(int piecesDone, int pieceCount, std::int64_t, std::int64_t) override
    {
        if (piecesDone == pieceCount)
            throw std::runtime_error("the progress window cannot be shown");
        return true;
    }
};

}  // namespace

TEST_F(SplitKeepsSets, AnObserverThatFailsAtTheLastReportLeavesTheNewSetWhole)
{
    const Bytes old = MakeOldSet();
    const Bytes fresh = PatternBytes(3 * Capacity + 5, 8);
    FailsAtTheEnd observer;

    EXPECT_TRUE(Split(MakeSource("report.doc", fresh), &observer));

    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(WhatTheSetJoinsInto(old, fresh), JoinsInto::NewFile);
}

TEST_F(JoinKeepsContainers, AnObserverThatFailsAtTheLastReportIsNoFailedJoin)
{
    MakeSetAndEarlierJoin(desktop.Root());
    FailsAtTheEnd observer;

    EXPECT_TRUE(Join(Container(), &observer));

    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(label.Text(), JoinedStatus);
    EXPECT_TRUE(ReadHostFile(Container()) == Joined(pieces));
}

TEST_F(JoinKeepsContainers, ACancelledJoinLeavesTheContainerAsItWas)
{
    for (const int stopAt : {0, 2}) {
        SCOPED_TRACE("stopped after " + std::to_string(stopAt) + " pieces");
        TempDesktop fresh;
        MakeSetAndEarlierJoin(fresh.Root());
        boxes.shown.clear();
        StopAfter observer(stopAt);

        EXPECT_FALSE(Join(Container(), &observer));

        EXPECT_TRUE(outcome.cancelled);
        EXPECT_TRUE(boxes.shown.empty());
        EXPECT_EQ(label.Text(), "Join cancelled");
        ExpectContainerAsItWas();
    }
}

TEST_F(JoinKeepsContainers, OnlyLeftoversOfRunsThatEndedAreRemoved)
{
    MakeSetAndEarlierJoin(desktop.Root());
    const EndedProcess killed;  // a join of it was killed part way
    const std::string ended = std::to_string(killed.Id());
    WriteHostFile(Folder() + "/other.txt", PatternBytes(10));
    const HeldFile otherProgram(Folder() + "/other.txt");  // its process runs
    const std::string running = std::to_string(otherProgram.ProcessId());
    const struct {
        std::string name;
        bool removed;
        const char* what;
    } cases[] = {
        {"~kvjoin-" + ended + "-1.tmp", true, "a join's file whose process has ended"},
        {"~kvjoin-" + ended + "-2.tmp", false, "the same, but someone holds it"},
        {"~kvjoin-" + running + "-1.tmp", false, "a join's file whose process runs (the instant before it holds it)"},
        {"~kvjoin1.tmp", false, "a file of the user's own"},
        {"~kvjoin-" + ended + "-01.tmp", false, "a number with a leading zero"},
        {"~kvjoin-" + ended + ".tmp", false, "no number after the process"},
        {"~kvjoin-" + ended + "-1.tmp.bak", false, "more after the name"},
        {"~kvjoin-" + ended + "-1x.tmp", false, "not a number"},
        {"~kvjoin-" + ended + "0000000000-1.tmp", false, "an id too large for a process"},
        {"~kvsplit-" + ended + "-1.tmp", false, "a split's file, which a join leaves to splits"},
    };
    for (const auto& c : cases)
        WriteHostFile(Folder() + "/" + c.name, Bytes{'p', 'r', 'e', 'c', 'i', 'o', 'u', 's'});
    fs::create_directory(Folder() + "/~kvjoin-" + ended + "-3.tmp");  // a folder of that name
    const HeldFile someone(Folder() + "/" + cases[1].name);

    EXPECT_TRUE(Join(Container()));

    EXPECT_TRUE(ReadHostFile(Container()) == Joined(pieces));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(HostFileExists(Folder() + "/" + c.name), !c.removed) << c.name;
        if (!c.removed) {
            EXPECT_TRUE(ReadHostFile(Folder() + "/" + c.name) == (Bytes{'p', 'r', 'e', 'c', 'i', 'o', 'u', 's'}));
        }
    }
    EXPECT_TRUE(fs::is_directory(Folder() + "/~kvjoin-" + ended + "-3.tmp"));
}

TEST_F(SplitKeepsSets, OnlyLeftoversOfSplitsThatEndedAreRemoved)
{
    const EndedProcess killed;
    const std::string ended = std::to_string(killed.Id());
    fs::create_directories(desktop.OutputFolder());
    const std::vector<std::string> leftovers = {"~kvsplit-" + ended + "-1.tmp", "~kvsum-" + ended + "-4.tmp"};
    const std::vector<std::string> others = {"~kvsplit1.tmp", "~kvsum1.tmp", "~kvjoin-" + ended + "-1.tmp"};
    for (const std::string& name : leftovers)
        WriteHostFile(desktop.OutputFolder() + "/" + name, PatternBytes(100));
    for (const std::string& name : others)
        WriteHostFile(desktop.OutputFolder() + "/" + name, PatternBytes(100));

    EXPECT_TRUE(Split(MakeSource("report.doc", PatternBytes(2 * Capacity, 3))));

    for (const std::string& name : leftovers)
        EXPECT_FALSE(HostFileExists(desktop.OutputFolder() + "/" + name)) << name;
    for (const std::string& name : others)
        EXPECT_TRUE(ReadHostFile(desktop.OutputFolder() + "/" + name) == PatternBytes(100)) << name;
}

#ifndef _WIN32  // POSIX only: file modes, faults injected into the host's calls, and fork(2)
// From its first byte on: a join killed outright leaves no copy of a private file that others
// may read.
TEST_F(JoinKeepsContainers, TheJoinedFileHasTheContainersModeFromItsFirstByte)
{
    for (const fs::perms mode : {fs::perms(0600), fs::perms(0640), fs::perms(0755)}) {
        SCOPED_TRACE(static_cast<int>(mode));
        TempDesktop fresh;
        MakeSetAndEarlierJoin(fresh.Root());
        fs::permissions(Container(), mode);

        // The first flush of the new content comes after piece 1's bytes are written to it.
        std::vector<fs::perms> whileWritten;
        {
            const ScopedIoHook atFirstFlush(IoPoint::FlushFile, [&] {
                for (const auto& entry : fs::directory_iterator(Folder()))
                    if (entry.path().filename().string().rfind("~kvjoin-", 0) == 0)
                        whileWritten.push_back(fs::status(entry.path()).permissions());
            });
            EXPECT_TRUE(Join(Container()));
        }

        ASSERT_EQ(whileWritten.size(), 1u);
        EXPECT_EQ(whileWritten[0], mode);
        EXPECT_EQ(fs::status(Container()).permissions(), mode);
        EXPECT_TRUE(ReadHostFile(Container()) == Joined(pieces));
    }
}

TEST_F(JoinKeepsContainers, AListingThatFailsOrShowsNoPieceOneLeavesTheContainerAsItWas)
{
    const struct {
        IoFault fault;
        const char* what;
    } cases[] = {
        {IoFault::ListingFails, "the folder cannot be read"},
        {IoFault::ListingFindsNoFolder, "the folder seems to be gone"},
        {IoFault::LockFails, "the new content is created but cannot be held"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDesktop fresh;
        MakeSetAndEarlierJoin(fresh.Root());
        label.texts.clear();
        boxes.shown.clear();
        {
            // The container is the first file held for writing, the new content the second.
            ScopedIoFault fault(c.fault, c.fault == IoFault::LockFails ? 1 : 0);
            EXPECT_FALSE(Join(Container()));
        }
        ExpectJoinFailureReport();
        ExpectContainerAsItWas();
    }
}

namespace {

// Runs the work in a child process and ends it with a signal after the given delay; gives the
// child's exit status, or 128 plus the signal that ended it.
int RunAndSignal(const std::function<bool()>& work, int signal, std::chrono::microseconds delay)
{
    const pid_t child = fork();
    if (child == 0) {
        const FileLayer::InterruptionGuard interruptions;
        const bool done = work();
        _exit(done ? 0 : (FileLayer::InterruptionRequested() ? 128 + FileLayer::InterruptingSignal() : 1));
    }
    std::this_thread::sleep_for(delay);
    kill(child, signal);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::chrono::microseconds TimeOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
}

}  // namespace

TEST_F(SplitKeepsSets, ASplitKilledAtAnyMomentLeavesTheOldSetTheNewSetOrNoSet)
{
    // An old set of twelve pieces, and a new file of ten that differs in every byte.
    const Bytes old = PatternBytes(11 * Capacity + 99, 40);
    const Bytes fresh = PatternBytes(9 * Capacity + 77, 41);
    fs::create_directories(desktop.Root() + "/old");
    const std::string oldSource = MakeSource("old/report.doc", old);
    const std::string source = MakeSource("report.doc", fresh);
    ASSERT_TRUE(Split(oldSource));
    const std::string oldSet = desktop.Root() + "/old-set";
    fs::copy(desktop.OutputFolder(), oldSet);
    auto makeOldSet = [&] {
        ClearOutputFolder();
        fs::copy(oldSet, desktop.OutputFolder());
    };
    auto split = [&] { return static_cast<bool>(Split(source)); };
    // How long a whole run in a child takes, its start included (signal 0 sends nothing).
    makeOldSet();
    const auto duration = TimeOf([&] { EXPECT_EQ(RunAndSignal(split, 0, std::chrono::microseconds(0)), 0); });

    int stoppedMidway = 0;
    for (const int signal : {SIGKILL, SIGTERM, SIGINT}) {
        for (int step = 0; step < 8; ++step) {
            SCOPED_TRACE("signal " + std::to_string(signal) + " at step " + std::to_string(step));
            makeOldSet();
            const int status = RunAndSignal(split, signal, duration * step / 8);
            const JoinsInto result = WhatTheSetJoinsInto(old, fresh);
            if (status == 0) {
                EXPECT_EQ(result, JoinsInto::NewFile);
                continue;
            }
            EXPECT_EQ(status, 128 + signal);
            // A split that saw the signal stopped short of the new set; a kill may also land after
            // the last step, with the new set complete.
            if (signal != SIGKILL) {
                EXPECT_NE(result, JoinsInto::NewFile);
            }
            stoppedMidway += result == JoinsInto::Nothing;
            if (signal != SIGKILL) {  // a stop it could see: cleaned up
                for (const std::string& name : NamesIn(desktop.OutputFolder()))
                    EXPECT_EQ(name.rfind("~kv", 0), std::string::npos) << name;
            }
        }
    }
    EXPECT_GT(stoppedMidway, 0) << "no signal arrived while the split was under way";
}

TEST_F(JoinKeepsContainers, AJoinKilledAtAnyMomentLeavesTheContainerWholeAndNoDebrisThatStays)
{
    MakeSetAndEarlierJoin(desktop.Root());
    for (int n = 4; n <= 12; ++n)
        WriteHostFile(Container() + " Disk " + std::to_string(n), PatternBytes(Capacity, static_cast<unsigned>(n)));
    Bytes joined;
    for (int n = 1; n <= 12; ++n)
        for (const unsigned char b : ReadHostFile(Container() + " Disk " + std::to_string(n)))
            joined.push_back(b);
    auto join = [&] { return static_cast<bool>(Join(Container())); };
    const auto duration = TimeOf([&] { EXPECT_EQ(RunAndSignal(join, 0, std::chrono::microseconds(0)), 0); });

    for (const int signal : {SIGKILL, SIGTERM, SIGINT}) {
        for (int step = 0; step < 6; ++step) {
            SCOPED_TRACE("signal " + std::to_string(signal) + " at step " + std::to_string(step));
            WriteHostFile(Container(), earlier);
            const int status = RunAndSignal(join, signal, duration * step / 6);
            const Bytes now = ReadHostFile(Container());
            // A kill can land after the replace and before the end: the content is whole then too.
            EXPECT_TRUE(now == (status == 0 ? joined : earlier) || (signal == SIGKILL && now == joined));
            if (signal != SIGKILL) {
                for (const std::string& name : NamesIn(Folder()))
                    EXPECT_EQ(name.rfind("~kv", 0), std::string::npos) << name;
            }
            // Whatever a kill left, the next join clears it away.
            EXPECT_TRUE(Join(Container()));
            for (const std::string& name : NamesIn(Folder()))
                EXPECT_EQ(name.rfind("~kv", 0), std::string::npos) << name;
        }
    }
}
#endif

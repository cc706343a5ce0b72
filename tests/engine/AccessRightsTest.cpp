// Who may read what the program writes: every file that holds bytes of a file (a piece, a
// recovery piece, the checksum file, a joined file, a piece written back by a repair) is
// readable by no more people than that file, from the moment it exists. A private file split
// onto a shared machine leaves no pieces that others can read.
#include <gtest/gtest.h>

#ifndef _WIN32  // file modes are POSIX's; Windows files take the rights their folder gives

#include <sys/stat.h>

#include <filesystem>

#include "DisketteFiles.h"
#include "EngineFixture.h"
#include "FaultInjection.h"

namespace fs = std::filesystem;

namespace {

// Holds the umask at 022 for the test, as most desktops have it, and puts the old one back.
class Umask022 {
public:
    Umask022() : m_old(umask(022)) {}
    ~Umask022() { umask(m_old); }
    Umask022(const Umask022&) = delete;
    Umask022& operator=(const Umask022&) = delete;

private:
    mode_t m_old;
};

unsigned ModeOf(const std::string& path)
{
    return static_cast<unsigned>(fs::status(path).permissions()) & 0777;
}

class AccessRights : public EngineTest {
protected:
    Umask022 mask;
};

// The modes each file was created with, by name, and their count.
std::vector<std::pair<std::string, unsigned>> CreatedModes(const std::vector<IoEvent>& events)
{
    std::vector<std::pair<std::string, unsigned>> created;
    for (const IoEvent& event : events)
        if (event.call == IoCall::Create)
            created.emplace_back(event.name, event.mode & ~0022u);
    return created;
}

TEST_F(AccessRights, EveryFileOfASplitIsReadableByNoMoreThanTheSource)
{
    const struct {
        unsigned source;
        unsigned members;
    } cases[] = {
        {0600, 0600},  // private stays private
        {0640, 0640},  // the group may read it, as it may the source
        {0644, 0644},
        {0444, 0644},  // read-only for everyone: the owner can still remove the pieces
        {0664, 0644},  // the umask still holds
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.source));
        fs::remove_all(desktop.OutputFolder());
        const std::string source = MakeSource("report.doc", PatternBytes(2 * Capacity + 5, 7));
        fs::permissions(source, static_cast<fs::perms>(c.source));
        std::vector<IoEvent> events;
        {
            const ScopedIoRecord record;
            ASSERT_TRUE(ModKestrovane::SplitIntoPieces(WindowsPath(source), label, boxes, nullptr, 1)) << outcome.reason;
            events = record.Events();
        }
        const std::vector<std::string> members = {"report.doc Disk 1", "report.doc Disk 2", "report.doc Disk 3",
                                                  "report.doc Recovery 1 of 1 for 2915293 bytes", "report.doc.sha256"};
        for (const std::string& name : members)
            EXPECT_EQ(ModeOf(Output(name)), c.members) << name;
        // From the moment each file exists: the temporary names it is written under too.
        const auto created = CreatedModes(events);
        std::size_t holdingBytes = 0;
        for (const auto& [name, mode] : created) {
            if (name == "report.doc")
                continue;  // the marker, empty: it holds no byte of the source
            ++holdingBytes;
            EXPECT_EQ(mode, c.members) << name;
        }
        EXPECT_GE(holdingBytes, members.size());
    }
}

TEST_F(AccessRights, AJoinedFileIsCreatedNoWiderThanItsContainer)
{
    const std::string source = MakeSource("report.doc", PatternBytes(Capacity + 9, 3));
    ASSERT_TRUE(Split(source)) << outcome.reason;
    const std::string container = CopyToOtherMachine("report.doc");
    fs::permissions(container, static_cast<fs::perms>(0600));
    std::vector<IoEvent> events;
    {
        const ScopedIoRecord record;
        ASSERT_TRUE(Join(container)) << outcome.reason;
        events = record.Events();
    }
    const auto created = CreatedModes(events);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].first.rfind("~kvjoin-", 0), 0u) << created[0].first;
    EXPECT_EQ(created[0].second, 0600u);
    EXPECT_EQ(ModeOf(container), 0600u);
}

TEST_F(AccessRights, WhatARepairWritesBackIsNoWiderThanTheSetItBelongsTo)
{
    const std::string source = MakeSource("report.doc", PatternBytes(2 * Capacity, 5));
    fs::permissions(source, static_cast<fs::perms>(0600));
    ASSERT_TRUE(ModKestrovane::SplitIntoPieces(WindowsPath(source), label, boxes, nullptr, 1)) << outcome.reason;
    fs::remove(Piece("report.doc", 2));
    fs::remove(Output("report.doc.sha256"));
    ASSERT_TRUE(ModKestrovane::RepairSet(WindowsPath(Output("report.doc")), label)) << label.Text();
    EXPECT_EQ(ModeOf(Piece("report.doc", 2)), 0600u);
    EXPECT_EQ(ModeOf(Output("report.doc.sha256")), 0600u);
    const Bytes content = PatternBytes(2 * Capacity, 5);
    EXPECT_TRUE(ReadHostFile(Piece("report.doc", 2)) == Bytes(content.begin() + Capacity, content.end()));
}

// A join from diskettes gathers the pieces beside the file they rebuild: they are that file's.
TEST_F(AccessRights, PiecesGatheredFromDiskettesAreNoWiderThanTheFileTheyRebuild)
{
    const std::string container = desktop.Root() + "/report.doc";
    WriteHostFile(container, Bytes{});
    fs::permissions(container, static_cast<fs::perms>(0600));
    ModKestrovane::GatheredPieces gathered(WindowsPath(container));
    gathered.Add(1, PatternBytes(1000, 2));
    unsigned modes = 0;
    int found = 0;
    for (const auto& entry : fs::directory_iterator(desktop.Root()))
        if (entry.path().filename().string().rfind("~kvdisks-", 0) == 0 && entry.path().string().ends_with(" Disk 1")) {
            modes = ModeOf(entry.path().string());
            ++found;
        }
    ASSERT_EQ(found, 1);
    EXPECT_EQ(modes, 0600u);
}

}  // namespace

#endif  // _WIN32

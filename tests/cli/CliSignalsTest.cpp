// Ctrl-C, a request to terminate and a hang-up, each at one exact moment of a run: the program
// cleans up, begins no further file, and then ends by the signal itself, so that a shell loop
// around it stops too. A stop that comes once piece 1 is on its way into place lets that file
// finish, and still ends the run by the signal. In the diskette mode a stop that comes as a
// question is printed ends the wait for its answer at once, and one that comes once every
// diskette is done leaves the set done.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "CliFixture.h"
#include "SignalledRun.h"
#include "SmallDisk.h"

namespace {

constexpr std::size_t Capacity = 1457644;

class CliSignals : public Cli {
protected:
    void SetUp() override
    {
        for (const char* name : {"a.bin", "b.bin", "c.bin"}) {
            const Bytes content = PatternBytes(3 * Capacity + 5, static_cast<std::uint32_t>(name[0]));
            WriteHostFile(desktop.Root() + "/" + name, content);
            sources.push_back(content);
        }
        std::filesystem::create_directory(desktop.Root() + "/old");
        WriteHostFile(desktop.Root() + "/old/a.bin", PatternBytes(4 * Capacity + 9, 77));
    }

    // An earlier split of another a.bin, of five pieces, in the output folder.
    void MakeOldSet()
    {
        std::filesystem::remove_all(desktop.OutputFolder());
        ASSERT_EQ(Run({"split", desktop.Root() + "/old/a.bin"}).status, 0);
    }

    std::set<std::string> NamesInOutput() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(desktop.OutputFolder()))
            names.insert(entry.path().filename().string());
        return names;
    }

    std::string Source(const char* name) const { return desktop.Root() + "/" + name; }
    std::string Output(const std::string& name) const { return desktop.OutputFolder() + "/" + name; }
    bool Begun(const char* name) const { return HostFileExists(Output(name)); }

    std::vector<Bytes> sources;
};

enum class First { Cleaned, Finished };

struct Case {
    const char* what;
    bool inShellLoop;
    SignalAt at;
    First first;
};

TEST_F(CliSignals, AStopEndsTheWholeRunByTheSignalAfterTheCleanUp)
{
    const Case cases[] = {
        {"Ctrl-C while piece 3 is written", false, {SIGINT, "open", "a.bin Disk 3"}, First::Cleaned},
        {"a request to terminate while piece 3 is written", false, {SIGTERM, "open", "a.bin Disk 3"}, First::Cleaned},
        {"a hang-up while piece 3 is written", false, {SIGHUP, "open", "a.bin Disk 3"}, First::Cleaned},
        {"Ctrl-C as the checksum file is put in place", false, {SIGINT, "rename", "a.bin.sha256"}, First::Cleaned},
        {"Ctrl-C as piece 1 is put in place", false, {SIGINT, "rename", "a.bin Disk 1"}, First::Finished},
        {"Ctrl-C in a shell loop while piece 3 is written", true, {SIGINT, "open", "a.bin Disk 3"}, First::Cleaned},
        {"Ctrl-C in a shell loop as piece 1 is put in place", true, {SIGINT, "rename", "a.bin Disk 1"}, First::Finished},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeOldSet();
        std::vector<std::string> argv{KESTROVANE_CLI, "split", Source("a.bin"), Source("b.bin"), Source("c.bin")};
        if (c.inShellLoop)
            argv = {"/bin/bash", "-c",
                    "cd \"$1\" && for f in a.bin b.bin c.bin; do \"$0\" split \"$f\"; done; echo the loop went on",
                    KESTROVANE_CLI, desktop.Root()};
        const SignalledEnd end = RunSignalled(argv, c.at, desktop.Root());
        EXPECT_EQ(end.signal, c.at.signal) << end.err;
        EXPECT_EQ(end.exitStatus, -1);
        EXPECT_FALSE(Begun("b.bin"));
        EXPECT_FALSE(Begun("c.bin"));
        EXPECT_EQ(end.out.find("the loop went on"), std::string::npos);
        EXPECT_EQ(end.out.find("b.bin"), std::string::npos) << end.out;
        EXPECT_TRUE(Begun("a.bin"));
        if (c.first == First::Finished) {
            EXPECT_EQ(PiecesOf("a.bin"), sources[0]);
            EXPECT_EQ(NamesInOutput(), (std::set<std::string>{"a.bin", "a.bin Disk 1", "a.bin Disk 2", "a.bin Disk 3",
                                                               "a.bin Disk 4", "a.bin.sha256"}));
        } else {
            EXPECT_NE(end.out.find("Split cancelled"), std::string::npos) << end.out;
            EXPECT_NE(end.err.find("kestrovane-cli: interrupted"), std::string::npos) << end.err;
            // The old piece 1 went first, and the rest of the old set after the new pieces.
            EXPECT_EQ(NamesInOutput(), (std::set<std::string>{"a.bin"}));
        }
    }
}

TEST_F(CliSignals, AJoinOrACheckOfASetStopsAtCtrlCAndEndsByIt)
{
    ASSERT_EQ(Run({"split", Source("a.bin")}).status, 0);
    const std::string container = Output("a.bin");
    for (const char* command : {"verify", "join"}) {
        SCOPED_TRACE(command);
        const SignalledEnd end =
            RunSignalled({KESTROVANE_CLI, command, container}, {SIGINT, "open", "a.bin Disk 2"}, desktop.Root());
        EXPECT_EQ(end.signal, SIGINT) << end.err;
        EXPECT_NE(end.err.find("kestrovane-cli: interrupted"), std::string::npos) << end.err;
        EXPECT_TRUE(ReadHostFile(container).empty());  // the join left the container as it was
    }
    // Unsignalled, the same set still checks and joins.
    EXPECT_EQ(Run({"verify", container}).status, 0);
    EXPECT_EQ(Run({"join", container}).status, 0);
    EXPECT_EQ(ReadHostFile(container), sources[0]);
}

TEST_F(CliSignals, ASignalIgnoredByWhoeverStartedTheProgramStaysIgnored)
{
    // As nohup starts a program: the hang-up ignored. The split does not see it and ends well.
    const SignalledEnd end = RunSignalled({"/bin/sh", "-c", "trap '' HUP; exec \"$0\" split \"$1\"", KESTROVANE_CLI,
                                           Source("a.bin")},
                                          {SIGHUP, "open", "a.bin Disk 3"}, desktop.Root());
    EXPECT_EQ(end.exitStatus, 0) << end.err;
    EXPECT_EQ(PiecesOf("a.bin"), sources[0]);
}

// The person has answered every question before this one and waits: the stop comes as the
// question is printed, and ends the run at once, by the signal, with nothing of the diskette
// it asked for written. One that comes with the last line, once the set is on the diskettes,
// leaves it there and ends the run as done.
TEST_F(CliSignals, ADisketteRunStopsAtOnceAtASignalAsAQuestionIsPrinted)
{
    const std::string floppy = desktop.Root() + "/floppy";
    std::filesystem::create_directory(floppy);
    const SmallDisk diskette(floppy, 8 << 20);  // one diskette, big enough for the whole set
    if (!diskette.Available())
        GTEST_SKIP() << "no tmpfs can be mounted here (root only): a diskette is a mounted volume";
    const std::string source = Source("a.bin");  // four pieces
    const struct {
        const char* what;
        int answered;  // the questions before it, each answered
        std::string printed;
        std::set<std::string> written;
    } cases[] = {
        {"the first question", 0, "Insert diskette 1 of 4", {}},
        {"the second", 1, "Insert diskette 2 of 4", {"a.bin Disk 1"}},
        {"the last", 3, "Insert diskette 4 of 4", {"a.bin Disk 1", "a.bin Disk 2", "a.bin Disk 3"}},
    };
    const auto namesOnDiskette = [&] {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(floppy))
            names.insert(entry.path().filename().string());
        return names;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : std::filesystem::directory_iterator(floppy))
            std::filesystem::remove(entry.path());
        const SignalledEnd end = RunSignalled({KESTROVANE_CLI, "split", "--diskettes=" + floppy, source},
                                              {SIGINT, "fwrite", c.printed}, desktop.Root(), {}, 30,
                                              std::string(static_cast<std::size_t>(c.answered), '\n'));
        EXPECT_FALSE(end.timedOut) << "the stop was lost: still waiting for an answer";
        EXPECT_EQ(end.signal, SIGINT) << end.err;
        EXPECT_NE(end.err.find("kestrovane-cli: interrupted at " + c.printed.substr(7)), std::string::npos) << end.err;
        EXPECT_EQ(namesOnDiskette(), c.written);
    }

    const std::string set = "a.bin Disk 4, a.bin and a.bin.sha256, read back and checked";
    const SignalledEnd done = RunSignalled({KESTROVANE_CLI, "split", "--diskettes=" + floppy, source},
                                           {SIGINT, "fwrite", set}, desktop.Root(), {}, 30, "\n\n\n\n");
    EXPECT_EQ(done.exitStatus, 0) << done.err;
    EXPECT_NE(done.out.find("The set of a.bin is on 4 diskettes, each read back and checked"), std::string::npos)
        << done.out;
    EXPECT_NE(done.err.find("kestrovane-cli: interrupted once all was done: nothing of it was undone"),
              std::string::npos)
        << done.err;
    EXPECT_EQ(namesOnDiskette(), (std::set<std::string>{"a.bin Disk 1", "a.bin Disk 2", "a.bin Disk 3", "a.bin Disk 4",
                                                         "a.bin", "a.bin.sha256"}));

    // The join's first question, and the run ends by the signal with nothing gathered.
    const std::string copy = desktop.Root() + "/copy";
    std::filesystem::create_directory(copy);
    const SignalledEnd join = RunSignalled({KESTROVANE_CLI, "join", "--diskettes=" + floppy, copy + "/a.bin"},
                                           {SIGTERM, "fwrite", "Insert the last diskette"}, desktop.Root(), {}, 30, "");
    EXPECT_FALSE(join.timedOut) << "the stop was lost: still waiting for an answer";
    EXPECT_EQ(join.signal, SIGTERM) << join.err;
    EXPECT_TRUE(std::filesystem::is_empty(copy));
}

}  // namespace

// Two runs in one folder never mix: each split and join does its own work, whole, and never
// takes, removes or renames a file of another run, whatever the timing. Each race is made certain
// by holding one run at the critical instant (a hook inside the host's file calls) while another
// run, in a process of its own, does its work; then many runs are let loose in one folder at once.
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>

#include "EngineFixture.h"
#include "FaultInjection.h"

namespace {

namespace fs = std::filesystem;

// Another run, in a process of its own. It is forked at once, while the engine runs no thread,
// and waits for Start; the two processes then take turns through Signal and Await. Its work's
// answer is the process's exit status.
class OtherRun {
public:
    explicit OtherRun(const std::function<bool(OtherRun&)>& work)
    {
        int ends[2];
        if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0)
            throw std::runtime_error("socketpair failed");
        m_child = fork();
        if (m_child < 0)
            throw std::runtime_error("fork failed");
        m_end = ends[m_child == 0 ? 1 : 0];
        close(ends[m_child == 0 ? 0 : 1]);
        if (m_child == 0) {
            Await();  // Start
            const bool done = work(*this);
            _exit(done ? 0 : 1);
        }
    }
    ~OtherRun() { Finish(); }
    OtherRun(const OtherRun&) = delete;
    OtherRun& operator=(const OtherRun&) = delete;

    void Start() { Signal(); }
    // Tells the other side to go on (nothing, once it has ended).
    void Signal()
    {
        const char go = 'g';
        (void)!send(m_end, &go, 1, MSG_NOSIGNAL);
    }
    // Waits until the other side says so, or has ended.
    void Await()
    {
        char go = 0;
        (void)!recv(m_end, &go, 1, 0);
    }
    // Waits for the run's end: whether its work was done and right.
    bool Finish()
    {
        if (m_child <= 0)
            return m_done;
        close(m_end);
        int status = 0;
        waitpid(m_child, &status, 0);
        m_child = -1;
        m_done = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        return m_done;
    }

private:
    int m_end = -1;
    pid_t m_child = -1;
    bool m_done = false;
};

enum class Work { Split, Join };

// One set of the shared folder: its content, and for a join the container's earlier content.
struct SetOfName {
    std::string name;
    Work work;
    Bytes content;
};

class RunsInOneFolder : public EngineTest {
protected:
    // Every run works in the output folder: splits write their sets there, and the sets that
    // are joined were copied there.
    std::string Folder() const { return desktop.OutputFolder(); }

    // Puts the set in place for its run: a source beside the desktop for a split, pieces and an
    // earlier container in the folder for a join.
    void Prepare(const SetOfName& set)
    {
        fs::create_directories(Folder());
        if (set.work == Work::Split) {
            MakeSource(set.name, set.content);
            return;
        }
        const std::string container = Folder() + "/" + set.name;
        for (std::size_t at = 0, n = 1; at < set.content.size(); at += Capacity, ++n)
            WriteHostFile(container + " Disk " + std::to_string(n),
                          Bytes(set.content.begin() + static_cast<long>(at),
                                set.content.begin() + static_cast<long>(std::min(at + Capacity, set.content.size()))));
        WriteHostFile(container, PatternBytes(1000, 7));
    }

    // Does the set's work with report targets of its own; whether it reported success.
    bool Run(const SetOfName& set)
    {
        RecordingLabel ownLabel;
        RecordingMessageBoxes ownBoxes;
        if (set.work == Work::Split)
            return static_cast<bool>(ModKestrovane::SplitIntoPieces(WindowsPath(desktop.Root() + "/" + set.name),
                                                                    ownLabel, ownBoxes));
        return static_cast<bool>(ModKestrovane::JoinPieces(WindowsPath(Folder() + "/" + set.name), ownLabel, ownBoxes));
    }

    // Whether the folder holds what the set's work should have left: the joined content, or a
    // set of pieces that is the source and matches its checksum file.
    bool IsRight(const SetOfName& set) const
    {
        const std::string base = Folder() + "/" + set.name;
        if (set.work == Work::Join)
            return ReadHostFile(base) == set.content;
        return Concatenated(base) == set.content && ModKestrovane::VerifySet(WindowsPath(base)).matched;
    }

    bool RunAndCheck(const SetOfName& set) { return Run(set) && IsRight(set); }

    // Nothing of any run's own is left in the folder.
    void ExpectNoTemporaryFiles() const
    {
        for (const auto& entry : fs::directory_iterator(Folder()))
            EXPECT_NE(entry.path().filename().string().rfind("~kv", 0), 0u) << entry.path();
    }
};

TEST_F(RunsInOneFolder, ARunHeldAtTheCriticalInstantKeepsItsOwnFileWhileAnotherRunActs)
{
    // Run A is held inside one of its file calls while run B, in a process of its own, starts
    // and goes as far as its own rename (or to its end); then A goes on to its end, and B last.
    // With one name sequence of temporary files per folder, B took A's file for a leftover,
    // made its own under the same name, and A then put B's file in A's place.
    const struct {
        const char* what;
        Work a;
        Work b;
        IoPoint point;  // where A is held
        int skip;       // which call of that point
        bool bHeldAtItsRename;
    } cases[] = {
        {"a join held at its rename, another join at its rename", Work::Join, Work::Join, IoPoint::Rename, 0, true},
        {"a join held at its rename, another join to its end", Work::Join, Work::Join, IoPoint::Rename, 0, false},
        // The container is the first file locked for writing, the new content the second.
        {"a join held between creating its file and locking it", Work::Join, Work::Join, IoPoint::LockForWriting, 1,
         false},
        // A split renames its checksum file first, then its piece 1.
        {"a split held at the rename of its piece 1, another split at its own", Work::Split, Work::Split,
         IoPoint::Rename, 1, true},
        {"a split held at the rename of its checksum file", Work::Split, Work::Split, IoPoint::Rename, 0, true},
        {"a split held at its rename, a join in the same folder", Work::Split, Work::Join, IoPoint::Rename, 1, true},
        {"a join held at its rename, a split in the same folder", Work::Join, Work::Split, IoPoint::Rename, 0, false},
    };
    const SetOfName sets[2][2] = {
        {{"a.doc", Work::Split, PatternBytes(2 * Capacity + 300, 61)}, {"a.doc", Work::Join, PatternBytes(2 * Capacity + 300, 61)}},
        {{"b.doc", Work::Split, PatternBytes(Capacity + 7000, 62)}, {"b.doc", Work::Join, PatternBytes(Capacity + 7000, 62)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Folder());
        const SetOfName& a = sets[0][c.a == Work::Join];
        const SetOfName& b = sets[1][c.b == Work::Join];
        Prepare(a);
        Prepare(b);
        OtherRun other([&](OtherRun& run) {
            std::optional<ScopedIoHook> hold;
            if (c.bHeldAtItsRename)
                hold.emplace(IoPoint::Rename, [&run] {
                    run.Signal();  // B is at its rename: A may go on
                    run.Await();   // until A is done
                });
            const bool done = RunAndCheck(b);
            if (!c.bHeldAtItsRename)
                run.Signal();  // B is done: A may go on
            return done;
        });
        bool held = false;
        bool aDone = false;
        {
            ScopedIoHook hold(c.point, [&] {
                held = true;
                other.Start();
                other.Await();
            }, c.skip);
            aDone = Run(a);
        }
        other.Signal();  // B goes on from its rename
        EXPECT_TRUE(held) << "A never reached the call where it was to be held";
        EXPECT_TRUE(other.Finish()) << "B was not done, or did not leave what it should";
        EXPECT_TRUE(aDone);
        EXPECT_TRUE(IsRight(a));
        EXPECT_TRUE(IsRight(b));
        ExpectNoTemporaryFiles();
    }
}

TEST_F(RunsInOneFolder, ManySplitsAndJoinsAtOnceEachDoTheirOwnWorkWhole)
{
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        fs::remove_all(Folder());
        std::vector<SetOfName> sets;
        for (int i = 0; i < 8; ++i)
            sets.push_back({"set" + std::to_string(i) + ".bin", i % 2 == 0 ? Work::Split : Work::Join,
                            PatternBytes(Capacity + 1000 * static_cast<std::size_t>(i) + static_cast<std::size_t>(round),
                                         static_cast<std::uint32_t>(100 + 10 * round + i))});
        for (const SetOfName& set : sets)
            Prepare(set);
        std::vector<std::unique_ptr<OtherRun>> runs;
        for (const SetOfName& set : sets)
            runs.push_back(std::make_unique<OtherRun>([this, &set](OtherRun&) { return RunAndCheck(set); }));
        for (const auto& run : runs)
            run->Start();  // all at once
        for (std::size_t i = 0; i < runs.size(); ++i)
            EXPECT_TRUE(runs[i]->Finish()) << sets[i].name << " was not done, or did not leave what it should";
        for (const SetOfName& set : sets)
            EXPECT_TRUE(IsRight(set)) << set.name;
        ExpectNoTemporaryFiles();
    }
}

}  // namespace

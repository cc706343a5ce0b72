// A split or a join that waits for a slow disk (its flushes behind the copy, or their end) still
// answers its window: the observer is asked every so often whether to go on, and a Cancel there
// stops the work at once, without waiting for the flushes still to come.
#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "EngineFixture.h"
#include "FaultInjection.h"
#include "Interruption.h"

namespace {

using namespace std::chrono_literals;

// Cancels once it has been asked a few times while a flush is held.
class CancelWhileHeld : public ProgressObserver {
public:
    explicit CancelWhileHeld(const std::atomic<bool>& held) : m_held(held) {}
    bool PieceDone(int, int, std::int64_t, std::int64_t) override { return true; }
    bool StillWorking() override
    {
        if (m_held)
            ++askedWhileHeld;
        if (askedWhileHeld < 3)
            return true;
        cancelled = true;
        return false;
    }
    int askedWhileHeld = 0;
    std::atomic<bool> cancelled{false};

private:
    const std::atomic<bool>& m_held;
};

#ifndef _WIN32  // POSIX only: a hook inside the host's fsync
TEST_F(EngineTest, AWorkWaitingForAFlushAnswersItsWindowAndStopsAtItsCancel)
{
    const Bytes content = PatternBytes(6 * Capacity + 5, 3);  // seven pieces
    const std::string source = MakeSource("report.doc", content);
    for (const bool split : {true, false}) {
        SCOPED_TRACE(split ? "split" : "join");
        if (!split) {
            ASSERT_TRUE(Split(source));
        }
        std::atomic<bool> held{false};
        CancelWhileHeld window(held);
        // The first flush of a file (piece 2, or the join's first piece) waits until the window
        // has answered Cancel, or ten seconds should it never be asked.
        const ScopedIoHook hook(IoPoint::FlushFile, [&] {
            held = true;
            for (int i = 0; i < 1000 && !window.cancelled; ++i)
                std::this_thread::sleep_for(10ms);
            held = false;
        });
        // Cancelled while the flush was still held: a work that waited for it would have been
        // asked nothing until the hook gave up, and would have run to its end.
        const ModKestrovane::Outcome stopped = split ? Split(source, &window) : Join(Output("report.doc"), &window);
        EXPECT_TRUE(stopped.cancelled);
        EXPECT_GE(window.askedWhileHeld, 3);
        if (split) {
            EXPECT_FALSE(HostFileExists(Piece("report.doc", 2)));
        } else {
            EXPECT_TRUE(ReadHostFile(Output("report.doc")).empty());  // the container as it was
        }
    }
}

// Ctrl-C that came before the work began (while a box was shown, say): a split or a join then
// makes and touches nothing.
TEST_F(EngineTest, AStopAskedForBeforeTheWorkBeganTouchesNothing)
{
    const std::string source = MakeSource("report.doc", PatternBytes(2 * Capacity, 4));
    const std::string container = MakeSource("other.doc", PatternBytes(10, 5));
    WriteHostFile(container + " Disk 1", PatternBytes(20, 6));
    // In a child of its own: a stop, once asked for, stays for the rest of the process.
    const pid_t child = fork();
    if (child == 0) {
        const FileLayer::InterruptionGuard guard;
        raise(SIGINT);
        const bool splitStopped = Split(source).cancelled;
        const bool joinStopped = Join(container).cancelled;
        _exit(splitStopped && joinStopped ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_FALSE(std::filesystem::exists(desktop.OutputFolder()));
    EXPECT_TRUE(ReadHostFile(container) == PatternBytes(10, 5));
}
#endif

}  // namespace

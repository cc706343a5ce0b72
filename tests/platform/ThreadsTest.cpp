// The thread layer, on both systems: a lock that keeps threads apart, a condition that wakes
// every waiter it finds and loses no wake-up however the threads take turns, a timed wait that
// ends by itself, and threads that end when joined or destroyed.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <vector>

#include "Threads.h"

using FileLayer::Condition;
using FileLayer::Mutex;
using FileLayer::MutexLock;
using FileLayer::Thread;

namespace {

TEST(Threads, TheMutexKeepsTheThreadsApart)
{
    constexpr int ThreadCount = 4;
    constexpr int Rounds = 20000;
    Mutex mutex;
    long counter = 0;  // a plain long: only the mutex keeps the increments whole
    {
        std::vector<Thread> threads;
        for (int i = 0; i < ThreadCount; ++i)
            threads.emplace_back([&] {
                for (int round = 0; round < Rounds; ++round) {
                    const MutexLock lock(mutex);
                    ++counter;
                }
            });
    }  // the destructors join them
    EXPECT_EQ(counter, long{ThreadCount} * Rounds);
}

// Two threads hand a turn to each other many times: a single lost wake-up would leave both
// waiting for ever (the test's time limit then fails it).
TEST(Threads, TwoThreadsTakingTurnsLoseNoWakeUp)
{
    constexpr int Turns = 5000;
    Mutex mutex;
    Condition changed;
    int turn = 0;  // even: the main thread's; odd: the other's
    Thread other([&] {
        for (int i = 0; i < Turns; ++i) {
            MutexLock lock(mutex);
            changed.Wait(lock, [&] { return turn % 2 == 1; });
            ++turn;
            changed.NotifyAll();
        }
    });
    for (int i = 0; i < Turns; ++i) {
        MutexLock lock(mutex);
        changed.Wait(lock, [&] { return turn % 2 == 0; });
        ++turn;
        changed.NotifyAll();
    }
    other.Join();
    EXPECT_EQ(turn, 2 * Turns);
}

TEST(Threads, NotifyAllWakesEveryWaiter)
{
    constexpr int WaiterCount = 6;
    Mutex mutex;
    Condition changed;
    int waiting = 0;
    bool open = false;
    int woken = 0;
    std::vector<Thread> waiters;
    for (int i = 0; i < WaiterCount; ++i)
        waiters.emplace_back([&] {
            MutexLock lock(mutex);
            ++waiting;
            changed.NotifyAll();
            changed.Wait(lock, [&] { return open; });
            ++woken;
        });
    {
        MutexLock lock(mutex);
        changed.Wait(lock, [&] { return waiting == WaiterCount; });
        open = true;  // one NotifyAll for them all
        changed.NotifyAll();
    }
    for (Thread& waiter : waiters)
        waiter.Join();
    EXPECT_EQ(woken, WaiterCount);
}

TEST(Threads, ATimedWaitEndsByItselfWhenNothingNotifies)
{
    Mutex mutex;
    Condition changed;
    MutexLock lock(mutex);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(changed.WaitFor(lock, std::chrono::milliseconds(50), [] { return false; }));
    // No earlier than asked (a tick's rounding aside); no upper bound: the machine may be busy.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(45));
    EXPECT_FALSE(changed.WaitFor(lock, std::chrono::milliseconds(0), [] { return false; }));
}

TEST(Threads, ATimedWaitEndsWhenWhatItWaitsForHolds)
{
    Mutex mutex;
    Condition changed;
    bool ready = false;
    Thread notifier([&] {
        const MutexLock lock(mutex);
        ready = true;
        changed.NotifyAll();
    });
    {
        MutexLock lock(mutex);
        // Far longer than the notifier needs: the wait ends with it, not with the time.
        EXPECT_TRUE(changed.WaitFor(lock, std::chrono::minutes(10), [&] { return ready; }));
    }
    notifier.Join();
}

TEST(Threads, AThreadHasEndedOnceJoinedOrDestroyed)
{
    std::atomic<int> ended{0};
    {
        Thread joined([&] { ++ended; });
        joined.Join();
        EXPECT_EQ(ended, 1);
        joined.Join();  // a second join has nothing left to wait for
        Thread destroyed([&] { ++ended; });
        Thread moved(std::move(destroyed));  // the thread goes with the move
    }
    EXPECT_EQ(ended, 2);
}

}  // namespace

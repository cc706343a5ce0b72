#pragma once
// Threads, a lock and a condition to wait on: what the engine's flush and digest threads need,
// and nothing that Windows 2000 lacks. One implementation per operating system, chosen in CMake:
//   posix/Threads.cpp    the C++ standard library's thread, mutex and condition variable
//   windows/Threads.cpp  _beginthreadex, a CRITICAL_SECTION, and an event for each waiter
// (the compiler's own std::thread on Windows needs calls that came with Windows Vista).
//
// A Condition wakes every waiter at once (NotifyAll) and may also wake one for no reason, so a
// waiter looks at what it waits for each time it wakes: the Wait and WaitFor that take a
// predicate do so. WaitFor ends after the time given even when nothing notified it, so that a
// waiter can look at something nobody notifies it of, such as a request to stop.

#include <chrono>
#include <functional>
#include <memory>

namespace FileLayer {

class Mutex {
public:
    Mutex();
    ~Mutex();
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void Lock();
    void Unlock();

private:
    friend class Condition;
    struct State;
    std::unique_ptr<State> m_state;
};

// Holds a mutex from its construction to its end.
class MutexLock {
public:
    explicit MutexLock(Mutex& mutex)
        : m_mutex(mutex)
    {
        m_mutex.Lock();
    }
    ~MutexLock() { m_mutex.Unlock(); }
    MutexLock(const MutexLock&) = delete;
    MutexLock& operator=(const MutexLock&) = delete;

private:
    friend class Condition;
    Mutex& m_mutex;
};

class Condition {
public:
    // Each throws RunTimeError when the system refuses what a wait needs.
    Condition();
    ~Condition();
    Condition(const Condition&) = delete;
    Condition& operator=(const Condition&) = delete;

    // Lets the lock's mutex go until a NotifyAll (or no reason), then takes it again.
    void Wait(MutexLock& lock);
    // The same, but for no longer than the timeout: false when it passed without a NotifyAll.
    bool WaitFor(MutexLock& lock, std::chrono::milliseconds timeout);
    // Wakes every thread waiting at this moment. The caller may hold the mutex or not.
    void NotifyAll();

    template <class Predicate>
    void Wait(MutexLock& lock, Predicate ready)
    {
        while (!ready())
            Wait(lock);
    }
    // Waits until ready() holds or the timeout has passed in all, and gives ready().
    template <class Predicate>
    bool WaitFor(MutexLock& lock, std::chrono::milliseconds timeout, Predicate ready)
    {
        const std::chrono::milliseconds start = SteadyNow();
        while (!ready()) {
            const std::chrono::milliseconds waited = SteadyNow() - start;
            if (waited >= timeout)
                return false;
            WaitFor(lock, timeout - waited);
        }
        return true;
    }

private:
    // A clock that only goes forwards, whatever is done to the system's time.
    static std::chrono::milliseconds SteadyNow();

    struct State;
    std::unique_ptr<State> m_state;
};

// A thread that runs one function. Join waits for its end; the destructor joins it too, if
// nobody did. An exception that leaves the function ends the program, as with std::thread.
class Thread {
public:
    // Throws RunTimeError when the system cannot start another thread.
    explicit Thread(std::function<void()> body);
    ~Thread();
    Thread(Thread&&) noexcept;
    Thread& operator=(Thread&&) = delete;
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    void Join();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace FileLayer

// The thread layer on the C++ standard library's own types.
#include "Threads.h"

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "FileLayer.h"

namespace FileLayer {

// Mutexes, conditions and threads each keep their standard-library object in a State on the heap.
// A wait borrows the std::mutex under the caller's MutexLock, gives it up while sleeping and has
// it locked again on return. A thread starts in its constructor and is joined at the latest in its
// destructor, which therefore blocks until the body returns.
struct Mutex::State {
    std::mutex mutex;
};

Mutex::Mutex()
    : m_state(std::make_unique<State>())
{
}

Mutex::~Mutex() = default;

void Mutex::Lock()
{
    m_state->mutex.lock();
}

void Mutex::Unlock()
{
    m_state->mutex.unlock();
}

struct Condition::State {
    std::condition_variable changed;

    // A wait on the mutex that the caller's MutexLock holds, and holds again afterwards.
    template <class Waiting>
    static auto On(std::mutex& locked, Waiting waiting)
    {
        // Adopts the lock already held; locking again here would deadlock.
        std::unique_lock<std::mutex> held(locked, std::adopt_lock);
        // Destroyed before held, even when waiting throws, so held no longer owns the mutex and
        // cannot unlock it.
        struct KeepHeld {
            std::unique_lock<std::mutex>& held;
            ~KeepHeld() { held.release(); }  // the MutexLock lets it go, not this
        } keep{held};
        return waiting(held);
    }
};

Condition::Condition()
    : m_state(std::make_unique<State>())
{
}

Condition::~Condition() = default;

// May wake without a notification, so callers must recheck their condition in a loop.
void Condition::Wait(MutexLock& lock)
{
    State::On(lock.m_mutex.m_state->mutex, [&](std::unique_lock<std::mutex>& held) { m_state->changed.wait(held); });
}

// False means the timeout passed; true may also be a spurious wake-up.
bool Condition::WaitFor(MutexLock& lock, std::chrono::milliseconds timeout)
{
    return State::On(lock.m_mutex.m_state->mutex, [&](std::unique_lock<std::mutex>& held) {
        return m_state->changed.wait_for(held, timeout) == std::cv_status::no_timeout;
    });
}

void Condition::NotifyAll()
{
    m_state->changed.notify_all();
}

std::chrono::milliseconds Condition::SteadyNow()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

struct Thread::State {
    std::thread thread;
};

Thread::Thread(std::function<void()> body)
    : m_state(std::make_unique<State>())
{
    try {
        m_state->thread = std::thread(std::move(body));
    } catch (const std::system_error& error) {
        throw RunTimeError("pthread_create", "", error.code().message(),
                           static_cast<std::uint32_t>(error.code().value()));
    }
}

// A moved-from Thread has no State and nothing to join.
Thread::~Thread()
{
    if (m_state)
        Join();
}

Thread::Thread(Thread&&) noexcept = default;

// A second call does nothing, since a joined thread is no longer joinable.
void Thread::Join()
{
    if (m_state->thread.joinable())
        m_state->thread.join();
}

}  // namespace FileLayer

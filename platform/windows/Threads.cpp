// The thread layer on the calls Windows has had since long before XP: _beginthreadex (so that
// the C run-time library knows the thread), a CRITICAL_SECTION for the mutex, and for the
// condition an event for each thread waiting at the time, set by NotifyAll. Windows' own
// condition variables came with Vista.
#include "Threads.h"

// Before <windows.h>, whose macros have the names of the file layer's constants.
#include "FileLayer.h"

#include <windows.h>

#include <process.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "SystemError.h"

namespace FileLayer {

namespace {

[[noreturn]] void ThrowSystemError(const char* call, DWORD error)
{
    throw RunTimeError(call, "", Windows::SystemErrorText(error), error);
}

class Entered {
public:
    explicit Entered(CRITICAL_SECTION& section)
        : m_section(section)
    {
        ::EnterCriticalSection(&m_section);
    }
    ~Entered() { ::LeaveCriticalSection(&m_section); }
    Entered(const Entered&) = delete;
    Entered& operator=(const Entered&) = delete;

private:
    CRITICAL_SECTION& m_section;
};

}  // namespace

struct Mutex::State {
    CRITICAL_SECTION section;
    State() { ::InitializeCriticalSection(&section); }
    ~State() { ::DeleteCriticalSection(&section); }
};

Mutex::Mutex()
    : m_state(std::make_unique<State>())
{
}

Mutex::~Mutex() = default;

void Mutex::Lock()
{
    ::EnterCriticalSection(&m_state->section);
}

void Mutex::Unlock()
{
    ::LeaveCriticalSection(&m_state->section);
}

struct Condition::State {
    CRITICAL_SECTION section;     // guards the list below
    std::vector<HANDLE> waiting;  // one event for each thread waiting now, taken out when set
    State() { ::InitializeCriticalSection(&section); }
    ~State() { ::DeleteCriticalSection(&section); }

    // Lets the caller's mutex go and waits for the thread's event or the timeout; true when
    // NotifyAll set the event. The event is listed before the mutex goes, so a NotifyAll that
    // follows any change made under the mutex finds it.
    bool WaitUnlocked(Mutex& mutex, DWORD milliseconds)
    {
        const HANDLE event = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
        if (event == nullptr)
            ThrowSystemError("CreateEventA", ::GetLastError());
        try {
            const Entered entered(section);
            waiting.push_back(event);
        } catch (...) {
            ::CloseHandle(event);
            throw;
        }
        mutex.Unlock();
        const DWORD waited = ::WaitForSingleObject(event, milliseconds);
        const DWORD waitError = waited == WAIT_FAILED ? ::GetLastError() : 0;
        mutex.Lock();
        bool notified = true;
        {
            const Entered entered(section);
            const auto listed = std::find(waiting.begin(), waiting.end(), event);
            if (listed != waiting.end()) {  // not set, or set only after the timeout: no longer wanted
                waiting.erase(listed);
                notified = false;
            }
        }
        ::CloseHandle(event);  // an event's handle: closing it can lose nothing
        if (waited == WAIT_FAILED)
            ThrowSystemError("WaitForSingleObject", waitError);
        return notified;
    }
};

Condition::Condition()
    : m_state(std::make_unique<State>())
{
}

Condition::~Condition() = default;

void Condition::Wait(MutexLock& lock)
{
    m_state->WaitUnlocked(lock.m_mutex, INFINITE);
}

bool Condition::WaitFor(MutexLock& lock, std::chrono::milliseconds timeout)
{
    // Below INFINITE (0xFFFFFFFF), which would never end: about 49 days at most.
    const auto milliseconds = std::clamp<std::chrono::milliseconds::rep>(timeout.count(), 0, INFINITE - 1);
    return m_state->WaitUnlocked(lock.m_mutex, static_cast<DWORD>(milliseconds));
}

void Condition::NotifyAll()
{
    const Entered entered(m_state->section);
    for (const HANDLE event : m_state->waiting)
        ::SetEvent(event);  // the waiter still holds the handle: it closes it only once it is unlisted
    m_state->waiting.clear();
}

std::chrono::milliseconds Condition::SteadyNow()
{
    // The performance counter never goes back and does not wrap, unlike GetTickCount.
    LARGE_INTEGER frequency;
    LARGE_INTEGER counter;
    ::QueryPerformanceFrequency(&frequency);
    ::QueryPerformanceCounter(&counter);
    const LONGLONG perSecond = frequency.QuadPart;
    return std::chrono::milliseconds(counter.QuadPart / perSecond * 1000 + counter.QuadPart % perSecond * 1000 / perSecond);
}

struct Thread::State {
    HANDLE handle = nullptr;
};

namespace {

unsigned __stdcall RunThreadBody(void* argument) noexcept  // an escaping exception ends the program
{
    const std::unique_ptr<std::function<void()>> body(static_cast<std::function<void()>*>(argument));
    (*body)();
    return 0;
}

}  // namespace

Thread::Thread(std::function<void()> body)
    : m_state(std::make_unique<State>())
{
    auto handedOver = std::make_unique<std::function<void()>>(std::move(body));
    const std::uintptr_t started = ::_beginthreadex(nullptr, 0, RunThreadBody, handedOver.get(), 0, nullptr);
    if (started == 0) {
        const int error = errno;
        throw RunTimeError("_beginthreadex", "", std::strerror(error), static_cast<std::uint32_t>(error));
    }
    handedOver.release();  // the thread's own now
    m_state->handle = reinterpret_cast<HANDLE>(started);
}

Thread::~Thread()
{
    if (m_state)
        Join();
}

Thread::Thread(Thread&&) noexcept = default;

void Thread::Join()
{
    if (m_state->handle == nullptr)
        return;
    ::WaitForSingleObject(m_state->handle, INFINITE);  // fails only for a handle that is not one
    ::CloseHandle(m_state->handle);
    m_state->handle = nullptr;
}

}  // namespace FileLayer

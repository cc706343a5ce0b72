#include "FlushBehind.h"

#include <chrono>
#include <utility>

namespace ModKestrovane {

namespace {
// Often enough that a window repaints and a Cancel is seen at once.
constexpr std::chrono::milliseconds WakeEvery{50};
}  // namespace

FlushBehind::FlushBehind(int depth, std::function<void()> whileWaiting)
    : m_depth(depth < 1 ? 1 : static_cast<std::size_t>(depth))
    , m_whileWaiting(std::move(whileWaiting))
{
    try {
        for (std::size_t i = 0; i < m_depth; ++i)
            m_threads.emplace_back([this] { Run(); });
    } catch (...) {
        StopAndJoin();  // the threads that did start
        throw;
    }
}

FlushBehind::~FlushBehind()
{
    StopAndJoin();
}

void FlushBehind::StopAndJoin() noexcept
{
    std::deque<Job> dropped;
    {
        const FileLayer::MutexLock lock(m_mutex);
        m_stopping = true;
        dropped.swap(m_queued);  // closed unflushed when this ends: they are being given up
        m_underWay -= dropped.size();
    }
    m_changed.NotifyAll();
    // The flushes under way end as the disk lets them; meanwhile the window stays live.
    try {
        WaitUntil([&] { return m_underWay == 0; }, [] {});
    } catch (...) {
        // A stop asked for again, or a wait the system refused: the joins below wait all the same.
    }
    for (FileLayer::Thread& thread : m_threads)
        thread.Join();
}

void FlushBehind::FlushAndClose(OpenedFile file)
{
    Job job;
    job.owned.emplace(std::move(file));
    HandOver(std::move(job));
}

void FlushBehind::Flush(const OpenedFile& file)
{
    Job job;
    job.borrowed = &file;
    HandOver(std::move(job));
}

template <class Ready, class Then>
void FlushBehind::WaitUntil(Ready ready, Then then)
{
    for (;;) {
        {
            FileLayer::MutexLock lock(m_mutex);
            if (!m_whileWaiting) {
                m_changed.Wait(lock, ready);
                then();
                return;
            }
            if (m_changed.WaitFor(lock, WakeEvery, ready)) {
                then();
                return;
            }
        }
        m_whileWaiting();  // without the mutex: the flushes go on meanwhile
    }
}

void FlushBehind::HandOver(Job job)
{
    WaitUntil([&] { return m_failure || m_underWay < m_depth; },
              [&] {
                  ThrowAnyFailure();  // an owned file is closed unflushed on the way out
                  m_queued.push_back(std::move(job));
                  ++m_underWay;
              });
    m_changed.NotifyAll();
}

void FlushBehind::WaitUntilDone()
{
    WaitUntil([&] { return m_failure || m_underWay == 0; }, [&] { ThrowAnyFailure(); });
}

void FlushBehind::ThrowAnyFailure() const
{
    if (m_failure)
        std::rethrow_exception(m_failure);
}

void FlushBehind::Run()
{
    for (;;) {
        std::optional<Job> taken;
        bool givenUp = false;
        {
            FileLayer::MutexLock lock(m_mutex);
            m_changed.Wait(lock, [&] { return m_stopping || !m_queued.empty(); });
            if (m_stopping)
                return;
            taken.emplace(std::move(m_queued.front()));
            m_queued.pop_front();
            givenUp = m_failure != nullptr;  // after a failure the rest is closed, not flushed
        }
        Job& job = *taken;
        std::exception_ptr failure;
        try {
            if (!givenUp)
                job.File().Flush();
            if (job.owned && !givenUp)
                job.owned->CloseWritten();
        } catch (...) {
            failure = std::current_exception();
        }
        job.owned.reset();  // closes it, if a failure left it open
        {
            const FileLayer::MutexLock lock(m_mutex);
            if (failure && !m_failure)
                m_failure = failure;
            --m_underWay;
        }
        m_changed.NotifyAll();
    }
}

}  // namespace ModKestrovane

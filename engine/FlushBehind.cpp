#include "FlushBehind.h"

#include <utility>

namespace ModKestrovane {

FlushBehind::FlushBehind(int depth)
    : m_depth(depth < 1 ? 1 : static_cast<std::size_t>(depth))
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
    }
    m_changed.NotifyAll();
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

void FlushBehind::HandOver(Job job)
{
    {
        FileLayer::MutexLock lock(m_mutex);
        m_changed.Wait(lock, [&] { return m_failure || m_underWay < m_depth; });
        ThrowAnyFailure();  // an owned file is closed unflushed on the way out
        m_queued.push_back(std::move(job));
        ++m_underWay;
    }
    m_changed.NotifyAll();
}

void FlushBehind::WaitUntilDone()
{
    FileLayer::MutexLock lock(m_mutex);
    m_changed.Wait(lock, [&] { return m_failure || m_underWay == 0; });
    ThrowAnyFailure();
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

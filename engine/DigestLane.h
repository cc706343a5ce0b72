#pragma once
// One thread that feeds one digest with buffers in the order they were added. The caller
// keeps each buffer unchanged until WaitUntilDone says the lane has read it.
//
// An error on the thread (the library refusing a call) stops the lane: every later wait
// rethrows it. The destructor stops the thread after the buffer at hand, drops the rest and
// joins it; it never throws, but buffers still queued are then left unread.
//
// Digest is FileLayer::Sha256 in the program; tests give one that fails on purpose.

#include <cstddef>
#include <deque>
#include <exception>
#include <utility>
#include <vector>

#include "Threads.h"

namespace ModKestrovane {

template <class Digest>
class DigestLane {
public:
    using Result = decltype(std::declval<Digest&>().Finish());

    DigestLane()
        : m_thread([this] { Run(); })
    {
    }

    ~DigestLane()
    {
        {
            const FileLayer::MutexLock lock(m_mutex);
            m_stopping = true;
        }
        m_changed.NotifyAll();
        m_thread.Join();
    }

    DigestLane(const DigestLane&) = delete;
    DigestLane& operator=(const DigestLane&) = delete;

    // Queues count bytes. With endsDigest, the digest of everything since the last one that
    // ended (these bytes included) is finished and kept, and the next bytes start a new one.
    void Add(const unsigned char* bytes, std::size_t count, bool endsDigest)
    {
        {
            const FileLayer::MutexLock lock(m_mutex);
            m_jobs.push_back({bytes, count, endsDigest});
        }
        m_changed.NotifyAll();
    }

    // Waits until the first jobCount buffers added have been read. Rethrows the lane's error.
    void WaitUntilDone(std::size_t jobCount)
    {
        FileLayer::MutexLock lock(m_mutex);
        m_changed.Wait(lock, [&] { return m_error || m_doneCount >= jobCount; });
        if (m_error)
            std::rethrow_exception(m_error);
    }

    // The digests ended so far, in order: one, by its index, or all of them.
    Result Finished(std::size_t index)
    {
        const FileLayer::MutexLock lock(m_mutex);
        return m_finished.at(index);
    }
    std::vector<Result> AllFinished()
    {
        const FileLayer::MutexLock lock(m_mutex);
        return m_finished;
    }

    // The digest itself, for what it holds beyond the digests it ended. Only once every buffer
    // added has been read (WaitUntilDone of them all): the thread then leaves it alone.
    Digest& DigestWhenDone() { return m_digest; }

private:
    struct Job {
        const unsigned char* bytes = nullptr;
        std::size_t count = 0;
        bool endsDigest = false;
    };

    void Run()
    {
        for (;;) {
            Job job;
            {
                FileLayer::MutexLock lock(m_mutex);
                m_changed.Wait(lock, [&] { return m_stopping || !m_jobs.empty(); });
                if (m_stopping)
                    return;
                job = m_jobs.front();
            }
            // The hashing runs unlocked, so that the caller can add the next buffer meanwhile.
            try {
                m_digest.Update(job.bytes, job.count);
                Result finished{};
                if (job.endsDigest)
                    finished = m_digest.Finish();
                const FileLayer::MutexLock lock(m_mutex);
                m_jobs.pop_front();
                ++m_doneCount;
                if (job.endsDigest)
                    m_finished.push_back(finished);
            } catch (...) {
                const FileLayer::MutexLock lock(m_mutex);
                m_error = std::current_exception();
                m_changed.NotifyAll();
                return;
            }
            m_changed.NotifyAll();
        }
    }

    Digest m_digest;  // made on the caller's thread, so that its failure throws there
    FileLayer::Mutex m_mutex;
    FileLayer::Condition m_changed;
    std::deque<Job> m_jobs;  // the one being read stays in front until it is done
    std::size_t m_doneCount = 0;
    std::vector<Result> m_finished;
    std::exception_ptr m_error;
    bool m_stopping = false;
    FileLayer::Thread m_thread;  // last: it starts once everything above is ready
};

}  // namespace ModKestrovane

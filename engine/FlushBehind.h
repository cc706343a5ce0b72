#pragma once
// Flushing a written file to the disk takes longer than reading and writing it, and a disk
// takes several flushes at once about as fast as one. So the files a split or a join has
// written are flushed here, on threads of their own, while the next piece is read and written:
//
//   main thread:   write 2 | write 3 | write 4 | write 5 ...       WaitUntilDone
//   flushes:               flush 2   flush 3   flush 4 ...          (all on the disk)
//
// Each file is still flushed after it is written and before it is closed; what changes is only
// that the copy does not wait for it. No more than `depth` flushes are under way at once: the
// next hand-over waits for one of them to end. A file handed over to be flushed and closed
// belongs to this object from then on.
//
// The first failure of a flush or a close is kept and thrown by the next hand-over or by
// WaitUntilDone; what is still queued then is closed without a flush. The destructor (a
// routine that fails or stops on its way) closes what is queued without flushing it, waits for
// the flushes under way, and never throws; a file given to Flush must outlive this object.
//
// A slow disk can keep every wait here going for seconds. So each wait wakes every so often to
// call whileWaiting, on the waiting thread: the routine lets the window's events through there
// and looks at the request to stop. What it throws ends a hand-over or WaitUntilDone (the stop);
// in the destructor's wait it is let go, since the routine is stopping already.

#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

#include "OpenedFile.h"
#include "Threads.h"

namespace ModKestrovane {

class FlushBehind {
public:
    explicit FlushBehind(int depth, std::function<void()> whileWaiting = {});
    ~FlushBehind();

    FlushBehind(const FlushBehind&) = delete;
    FlushBehind& operator=(const FlushBehind&) = delete;

    // A written piece: flushed, then closed with its close checked.
    void FlushAndClose(OpenedFile file);
    // A file that the caller keeps on writing: flushed as it is when the flush starts.
    void Flush(const OpenedFile& file);

    // Waits until every flush and close handed over has ended; throws the first failure.
    void WaitUntilDone();

private:
    struct Job {
        const OpenedFile* borrowed = nullptr;
        std::optional<OpenedFile> owned;  // set when the file is to be closed here
        const OpenedFile& File() const { return owned ? *owned : *borrowed; }
    };

    void HandOver(Job job);
    // Waits, calling m_whileWaiting every so often, until ready() holds with the mutex held,
    // and runs then() under it.
    template <class Ready, class Then>
    void WaitUntil(Ready ready, Then then);
    void ThrowAnyFailure() const;  // with the mutex held
    void Run();
    void StopAndJoin() noexcept;

    std::size_t m_depth;
    std::function<void()> m_whileWaiting;
    FileLayer::Mutex m_mutex;
    FileLayer::Condition m_changed;
    std::deque<Job> m_queued;
    std::size_t m_underWay = 0;  // queued or being flushed
    std::exception_ptr m_failure;
    bool m_stopping = false;
    std::vector<FileLayer::Thread> m_threads;  // last: they start once everything above is ready
};

}  // namespace ModKestrovane

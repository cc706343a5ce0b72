#pragma once
// What every backend does alike with the events it delivers, written once here; a backend only
// translates its toolkit's events into calls of this class and supplies the few things that
// only it can do (the Host below).
//
// - An event's handler runs to its end before the next event's; after End none runs.
// - Tasks queued with AfterEvent run once the event being handled is over, in order, and never
//   while long work runs (they wait for its end).
// - A std::exception that escapes a handler is shown in a box, in the words of FailureReason.h,
//   and ends the program: no failure runs on into the toolkit's own frames.
// - Long work (a split or a join) runs inside the event that started it, on the one
//   user-interface thread. Meanwhile the work lets the toolkit's waiting events through
//   (LetEventsThrough), so the windows repaint and the desktop sees a program that answers, but
//   only paints run: a click, a key or a close request reaching a window of the program does
//   nothing (the progress window's Cancel is the backend's own, not an event of the forms).

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace Toolkit {

// When long work shows its progress window, and how often the window's texts change.
struct WorkTiming {
    std::chrono::milliseconds showAfter{500};
    std::chrono::milliseconds updateEvery{100};
    // How long the events are let through as they come, each time the work waits for the disk
    // (the engine looks in every 50 ms): a screen reader asks the program many questions for
    // each thing it speaks, and each waits for an answer.
    std::chrono::milliseconds answerWhileWaiting{40};
};

class EventPolicy {
public:
    // What only the backend can do.
    class Host {
    public:
        virtual ~Host() = default;
        // Has RunPendingTasks called once the event being handled is over.
        virtual void WakeForTasks() = 0;
        // Shows why a handler failed (FailureReason); the program ends afterwards.
        virtual void ShowFailure(const std::string& reason) = 0;
        // Delivers the toolkit's events that wait already (paints, moves, input), and returns.
        virtual void DeliverWaitingEvents() = 0;
        // The same, then goes on delivering them as they come for up to `most`. By default only
        // those that wait already.
        virtual void DeliverEventsFor(std::chrono::milliseconds most)
        {
            (void)most;
            DeliverWaitingEvents();
        }
        // Closes every window and ends the program (Backend::End).
        virtual void EndProgram() = 0;
    };

    enum class EventKind {
        Input,  // a click, a key, a close request: nothing while long work runs
        Paint,  // runs at any time before End
    };

    explicit EventPolicy(Host& host) : m_host(host) {}
    EventPolicy(const EventPolicy&) = delete;
    EventPolicy& operator=(const EventPolicy&) = delete;

    // Runs an event's handler, or not (see above); whether it ran.
    bool Dispatch(EventKind kind, const std::function<void()>& handler);

    void AfterEvent(std::function<void()> task);
    void RunPendingTasks();
    bool HasPendingTasks() const { return !m_pendingTasks.empty(); }

    // End: no further event runs.
    void MarkEnded() { m_ended = true; }
    bool Ended() const { return m_ended; }

    // Long work. Begin and end pair up; work started inside work is part of it.
    void BeginWork() { ++m_workDepth; }
    void EndWork();
    bool Working() const { return m_workDepth > 0; }
    // From inside the work: lets the waiting events through as described above.
    void LetEventsThrough();
    // The same while the work waits for the disk: for Timing().answerWhileWaiting.
    void LetEventsThroughWhileWaiting();

    const WorkTiming& Timing() const { return m_timing; }
    void SetTiming(WorkTiming timing) { m_timing = timing; }

private:
    Host& m_host;
    std::vector<std::function<void()>> m_pendingTasks;
    WorkTiming m_timing;
    int m_workDepth = 0;
    bool m_ended = false;
};

// The state of one of the program's windows, for ChooseModalOwner.
struct OwnerCandidate {
    bool visible = false;
    bool active = false;
};

// The window a modal box or dialog belongs to and opens over: of the program's windows that are
// shown, the active one, else the first; not simply the active window, since just after a
// dialog has closed none may be active. The index in `windows`, or none (npos).
std::size_t ChooseModalOwner(const std::vector<OwnerCandidate>& windows);

inline constexpr std::size_t NoOwner = static_cast<std::size_t>(-1);

}  // namespace Toolkit

/*
 * Decides whether an event's handler runs, holds queued tasks until they may run, and picks the
 * owner of a modal box. Handlers come in through Dispatch, and tasks wait in one queue that the
 * host is asked to wake. A work depth, shared by these paths, holds back input and tasks until the
 * outermost EndWork.
 */
#include "EventPolicy.h"

#include <exception>

#include "FailureReason.h"

namespace Toolkit {

bool EventPolicy::Dispatch(EventKind kind, const std::function<void()>& handler)
{
    if (m_ended || !handler)
        return false;
    if (kind == EventKind::Input && Working())
        return false;
    try {
        handler();
    } catch (const std::exception& failure) {
        m_host.ShowFailure(FailureReason(failure));
        m_host.EndProgram();
    }
    // A handler that threw still counts as having run.
    return true;
}

void EventPolicy::AfterEvent(std::function<void()> task)
{
    m_pendingTasks.push_back(std::move(task));
    m_host.WakeForTasks();
}

void EventPolicy::RunPendingTasks()
{
    if (Working())
        return;  // the event that started the work is not over; EndWork wakes them again
    while (!m_pendingTasks.empty()) {
        // Taken off the queue before it runs, since the task may queue another and so move the
        // vector's elements.
        std::function<void()> task = std::move(m_pendingTasks.front());
        m_pendingTasks.erase(m_pendingTasks.begin());
        task();
    }
}

void EventPolicy::EndWork()
{
    // With work nested two deep, the first EndWork wakes nothing; the second does.
    if (m_workDepth > 0 && --m_workDepth == 0 && !m_pendingTasks.empty())
        m_host.WakeForTasks();
}

void EventPolicy::LetEventsThrough()
{
    if (Working() && !m_ended)
        m_host.DeliverWaitingEvents();
}

void EventPolicy::LetEventsThroughWhileWaiting()
{
    if (Working() && !m_ended)
        m_host.DeliverEventsFor(m_timing.answerWhileWaiting);
}

std::size_t ChooseModalOwner(const std::vector<OwnerCandidate>& windows)
{
    std::size_t shown = NoOwner;
    for (std::size_t i = 0; i < windows.size(); ++i) {
        if (!windows[i].visible)
            continue;
        if (windows[i].active)
            return i;
        if (shown == NoOwner)
            shown = i;
    }
    return shown;
}

}  // namespace Toolkit

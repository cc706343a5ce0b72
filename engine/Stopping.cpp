#include "Stopping.h"

#include "Interruption.h"

namespace ModKestrovane {

void ProgressReporter::Report(int piecesDone, std::int64_t bytesDone) const
{
    StopIfInterrupted();
    if (m_observer != nullptr && !m_observer->PieceDone(piecesDone, m_pieceCount, bytesDone, m_byteCount))
        throw Stopped{"cancelled"};
}

void ProgressReporter::Finished(int piecesDone, std::int64_t bytesDone) const noexcept
{
    try {
        if (m_observer != nullptr)
            m_observer->PieceDone(piecesDone, m_pieceCount, bytesDone, m_byteCount);
    } catch (...) {
        // The work is done and stays done: a display that fails now (a progress window that
        // cannot open) has nothing left to undo.
    }
}

void ProgressReporter::StopIfInterrupted()
{
    if (FileLayer::InterruptionRequested())
        throw Stopped{"interrupted"};
}

}  // namespace ModKestrovane

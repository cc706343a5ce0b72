#include "Stopping.h"

#include "FileLayer.h"
#include "Interruption.h"

namespace ModKestrovane {

void ProgressReporter::Report(int piecesDone, std::int64_t bytesDone) const
{
    StopIfInterrupted();
    if (m_observer != nullptr && !m_observer->PieceDone(piecesDone, m_pieceCount, bytesDone, m_byteCount))
        throw Stopped{"cancelled"};
}

void ProgressReporter::StillWorking() const
{
    StopIfInterrupted();
    if (m_observer != nullptr && !m_observer->StillWorking())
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

bool ProgressReporter::BrokenOffByStop(const std::exception& failure)
{
    const auto* error = dynamic_cast<const FileLayer::RunTimeError*>(&failure);
    return error != nullptr && error->ErrorCode() == FileLayer::ERROR_OPERATION_ABORTED
           && FileLayer::InterruptionRequested();
}

void ProgressReporter::StopIfInterrupted()
{
    if (FileLayer::InterruptionRequested())
        throw Stopped{"interrupted"};
}

}  // namespace ModKestrovane

#include "Stopping.h"

#include <new>

#include "FileLayer.h"
#include "Interruption.h"
#include "ModKestrovane.h"

namespace ModKestrovane {

void ProgressReporter::Report(int piecesDone, std::int64_t bytesDone) const
{
    StopIfInterrupted();
    if (m_observer != nullptr && !m_observer->PieceDone(piecesDone, m_pieceCount, bytesDone, m_byteCount))
        throw Stopped{"cancelled"};
}

void ProgressReporter::Finished(int piecesDone, std::int64_t bytesDone) const
{
    if (m_observer != nullptr)
        m_observer->PieceDone(piecesDone, m_pieceCount, bytesDone, m_byteCount);
}

void ProgressReporter::StopIfInterrupted()
{
    if (FileLayer::InterruptionRequested())
        throw Stopped{"interrupted"};
}

std::string FailureReason(const std::exception& failure)
{
    if (const auto* error = dynamic_cast<const FileLayer::RunTimeError*>(&failure)) {
        const std::string name = FileNameFromPath(error->Path());
        return name.empty() ? error->Reason() : name + ": " + error->Reason();
    }
    if (dynamic_cast<const std::bad_alloc*>(&failure) != nullptr)
        return "not enough memory";
    return failure.what();
}

}  // namespace ModKestrovane

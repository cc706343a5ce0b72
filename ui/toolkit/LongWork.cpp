#include "LongWork.h"

#include <algorithm>

#include "EventPolicy.h"

namespace Toolkit {

namespace {

constexpr std::int64_t BytesPerMebibyte = 1024 * 1024;

// Tenths of a mebibyte, rounded to the nearest, as "1,536.0".
std::string Mebibytes(std::int64_t bytes)
{
    // Adding half a mebibyte before dividing rounds to the nearest tenth: 1,000,000 bytes give 10
    // tenths, "1.0". Negative counts are taken as 0.
    const std::int64_t tenths = (std::max<std::int64_t>(bytes, 0) * 10 + BytesPerMebibyte / 2) / BytesPerMebibyte;
    std::string whole = std::to_string(tenths / 10);
    for (auto at = static_cast<std::ptrdiff_t>(whole.size()) - 3; at > 0; at -= 3)
        whole.insert(static_cast<std::size_t>(at), ",");
    return whole + "." + std::to_string(tenths % 10);
}

}  // namespace

ProgressReport ReportOf(int piecesDone, int pieceCount, std::int64_t bytesDone, std::int64_t byteCount)
{
    ProgressReport report;
    // The disk at work follows those done, but 3 of 3 done still reads "Disk 3 of 3". The lower
    // bound drops to 0 with a count of 0, as clamp needs ordered bounds.
    const int atWork = std::clamp(piecesDone + 1, std::min(1, pieceCount), pieceCount);
    report.piecesLine = "Disk " + std::to_string(atWork) + " of " + std::to_string(pieceCount);
    report.bytesLine = Mebibytes(bytesDone) + " of " + Mebibytes(byteCount) + " MiB";
    if (byteCount > 0)
        report.permille = static_cast<int>(std::clamp<std::int64_t>(bytesDone * ProgressBarMaximum / byteCount, 0,
                                                                    ProgressBarMaximum));
    return report;
}

LongWork::LongWork(Backend& backend, std::string title) : m_backend(backend), m_title(std::move(title))
{
    m_backend.Events().BeginWork();
}

LongWork::~LongWork()
{
    // EndWork comes last because it may wake the tasks that waited for the work.
    CloseProgressWindow();
    m_backend.Events().EndWork();
}

bool LongWork::StillWorking()
{
    return Report(true);
}

bool LongWork::PieceDone(int piecesDone, int pieceCount, std::int64_t bytesDone, std::int64_t byteCount)
{
    m_piecesDone = piecesDone;
    m_pieceCount = pieceCount;
    m_bytesDone = bytesDone;
    m_byteCount = byteCount;
    return Report(false);
}

bool LongWork::Report(bool waiting)
{
    const WorkTiming& timing = m_backend.Events().Timing();
    const Clock::time_point now = Clock::now();
    if (!m_window && !m_closed && now - m_started >= timing.showAfter) {
        m_window = m_backend.CreateProgressWindow();
        m_window->Open(m_title, ReportOf(m_piecesDone, m_pieceCount, m_bytesDone, m_byteCount));
        m_lastShown = now;
    } else if (m_window && now - m_lastShown >= timing.updateEvery) {
        m_window->Show(ReportOf(m_piecesDone, m_pieceCount, m_bytesDone, m_byteCount));
        m_lastShown = now;
    }
    if (waiting)
        m_backend.Events().LetEventsThroughWhileWaiting();
    else
        m_backend.Events().LetEventsThrough();
    return !(m_window && m_window->CancelPressed());
}

MsgBoxAnswer LongWork::MsgBox(const std::string& prompt, MsgBoxStyle style, const std::string& title)
{
    CloseProgressWindow();
    return m_backend.MsgBox(prompt, style, title);
}

void LongWork::FailureBox(const std::string& prompt, const std::string& title, const std::string& reason)
{
    CloseProgressWindow();
    m_backend.FailureBox(prompt, title, reason);
}

void LongWork::CloseProgressWindow()
{
    // Set even if no window was open, so that none opens later.
    m_closed = true;
    if (m_window) {
        m_window->Close();
        m_window.reset();
    }
}

}  // namespace Toolkit

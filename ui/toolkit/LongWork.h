#pragma once
// A split or a join run from a window: the engine's ProgressObserver and message boxes for the
// time the work runs, made by the command that starts it and gone when the engine returns.
//
// While it lives, the backend's events go by EventPolicy's rules for long work: the windows
// repaint, input does nothing. Each report from the engine lets the waiting events through, and
// while the engine waits for the disk they go on coming through for WorkTiming::answerWhileWaiting.
// Once the work has run for the backend's WorkTiming::showAfter, the progress window opens with
// the title, "Disk 37 of 1105", "53.9 of 1,536.0 MiB" and the bar, and its texts change at most
// every updateEvery. A Cancel there stops the work at the engine's next report; the engine then
// removes what it wrote and says so on the status label. A message box the engine shows
// (a failure report) closes the progress window first, so the box opens over the main window.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "Backend.h"
#include "ProgressObserver.h"
#include "ProgressWindow.h"

namespace Toolkit {

class LongWork final : public ProgressObserver, public MessageBoxService {
public:
    LongWork(Backend& backend, std::string title);
    ~LongWork() override;
    LongWork(const LongWork&) = delete;
    LongWork& operator=(const LongWork&) = delete;

    // ProgressObserver
    bool PieceDone(int piecesDone, int pieceCount, std::int64_t bytesDone, std::int64_t byteCount) override;
    // While the engine waits for the disk: the last report again (the window opens in time and
    // repaints, and its Cancel is seen).
    bool StillWorking() override;

    // MessageBoxService: the backend's boxes, once the progress window has closed.
    MsgBoxAnswer MsgBox(const std::string& prompt, MsgBoxStyle style, const std::string& title) override;
    void FailureBox(const std::string& prompt, const std::string& title, const std::string& reason) override;

private:
    // A report: the window opened or its texts changed when it is time, then the events let
    // through, for a while when the engine waits for the disk; false once Cancel is pressed.
    bool Report(bool waiting);
    void CloseProgressWindow();

    using Clock = std::chrono::steady_clock;
    Backend& m_backend;
    std::string m_title;
    Clock::time_point m_started = Clock::now();
    Clock::time_point m_lastShown;
    std::unique_ptr<ProgressWindow> m_window;
    bool m_closed = false;  // closed for a box: it does not open again
    int m_piecesDone = 0;  // of the last report, and the totals
    int m_pieceCount = 0;
    std::int64_t m_bytesDone = 0;
    std::int64_t m_byteCount = 0;
};

// The window's texts for a report of the engine's: the diskette at work ("Disk 37 of 1105",
// the last one once all are done) and the bytes done in mebibytes (MiB) of 1,048,576 bytes with one decimal
// and thousands separated by commas ("53.9 of 1,536.0 MiB").
ProgressReport ReportOf(int piecesDone, int pieceCount, std::int64_t bytesDone, std::int64_t byteCount);

}  // namespace Toolkit

#pragma once
// The headless progress window: it keeps its title, lines and bar, logs each change to the
// backend ("Progress Open \"Splitting report.doc\" \"Disk 1 of 3\" \"0.0 of 4.2 MB\" 0"), and
// takes a Cancel from the test (PressCancel), as the user's Esc, Enter or click would give it.

#include <string>

#include "ProgressWindow.h"

namespace HeadlessUi {

class HeadlessBackend;

class HeadlessProgressWindow final : public Toolkit::ProgressWindow {
public:
    explicit HeadlessProgressWindow(HeadlessBackend& backend) : m_backend(backend) {}
    ~HeadlessProgressWindow() override;
    HeadlessProgressWindow(const HeadlessProgressWindow&) = delete;
    HeadlessProgressWindow& operator=(const HeadlessProgressWindow&) = delete;

    const std::string& Title() const { return m_title; }
    const Toolkit::ProgressReport& Report() const { return m_report; }
    bool IsOpen() const { return m_open; }
    void PressCancel();

    // Toolkit::ProgressWindow
    void Open(const std::string& title, const Toolkit::ProgressReport& report) override;
    void Show(const Toolkit::ProgressReport& report) override;
    bool CancelPressed() const override { return m_cancelPressed; }
    void Close() override;

private:
    HeadlessBackend& m_backend;
    std::string m_title;
    Toolkit::ProgressReport m_report;
    bool m_open = false;
    bool m_cancelPressed = false;
};

}  // namespace HeadlessUi

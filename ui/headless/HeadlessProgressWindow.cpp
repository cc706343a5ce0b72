/*
 * A progress window kept as plain state: opening it hands its address to the backend, so that a
 * test can find it and press Cancel while the work runs, and closing it takes the address back.
 */
#include "HeadlessProgressWindow.h"

#include "HeadlessBackend.h"

namespace HeadlessUi {

namespace {

std::string Described(const Toolkit::ProgressReport& report)
{
    return Quoted(report.piecesLine) + " " + Quoted(report.bytesLine) + " " + std::to_string(report.permille);
}

}  // namespace

HeadlessProgressWindow::~HeadlessProgressWindow()
{
    // The backend holds a bare pointer to an open window, which must be cleared before this object
    // goes.
    if (m_open)
        Close();
}

void HeadlessProgressWindow::Open(const std::string& title, const Toolkit::ProgressReport& report)
{
    if (m_open)
        throw HeadlessScriptError("The progress window is open already");
    m_title = title;
    m_report = report;
    m_open = true;
    m_backend.ProgressWindowOpened(this);
    m_backend.Record("Progress Open " + Quoted(title) + " " + Described(report));
}

void HeadlessProgressWindow::Show(const Toolkit::ProgressReport& report)
{
    if (!m_open)
        throw HeadlessScriptError("The progress window is not open");
    m_report = report;
    m_backend.Record("Progress " + Described(report));
}

void HeadlessProgressWindow::PressCancel()
{
    if (!m_open)
        throw HeadlessScriptError("A Cancel in a progress window that is not open");
    m_cancelPressed = true;
    m_backend.Record("Progress Cancel");
}

void HeadlessProgressWindow::Close()
{
    // A second Close logs nothing, so the destructor adds no line after an explicit one.
    if (!m_open)
        return;
    m_open = false;
    m_backend.ProgressWindowOpened(nullptr);
    m_backend.Record("Progress Close");
}

}  // namespace HeadlessUi

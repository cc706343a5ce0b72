#pragma once
// The Win32 backend's progress window: a popup window of the class "KestrovaneProgress" with a
// dialog frame, owned by the program's window that is shown, which stays disabled while it is
// open (as a modal dialog's owner does) and opens centred over it. Its controls are two static
// lines, the common controls' progress bar (PROGRESS_CLASS, comctl32) and a Cancel push
// button, the default one, that has the focus. The backend's message loop gives it the dialog
// manager's keys: Esc and Enter press Cancel, as do a click and the close box; none closes the
// window, which stays until the work has stopped.

#include <string>

#include "ProgressWindow.h"
#include "Win32Api.h"

namespace Win32Ui {

class Win32Backend;

class Win32ProgressWindow final : public Toolkit::ProgressWindow {
public:
    explicit Win32ProgressWindow(Win32Backend& backend) : m_backend(backend) {}
    ~Win32ProgressWindow() override;
    Win32ProgressWindow(const Win32ProgressWindow&) = delete;
    Win32ProgressWindow& operator=(const Win32ProgressWindow&) = delete;

    void Open(const std::string& title, const Toolkit::ProgressReport& report) override;
    void Show(const Toolkit::ProgressReport& report) override;
    bool CancelPressed() const override { return m_cancelPressed; }
    void Close() override;

private:
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    HWND AddChild(const wchar_t* className, DWORD style, const std::string& text, int left, int top, int width, int height,
                  int id);

    Win32Backend& m_backend;
    HWND m_handle = nullptr;
    HWND m_owner = nullptr;
    HWND m_pieces = nullptr;
    HWND m_bytes = nullptr;
    HWND m_bar = nullptr;
    HWND m_cancel = nullptr;
    bool m_cancelPressed = false;
};

}  // namespace Win32Ui

/*
 * Shows the progress of some work in a small modal window and notes a request to cancel it. Open
 * builds the window, disables its owner and hands the handle to the backend; Show then rewrites
 * the two lines and the bar, and Close gives the owner back its input and destroys the window. The
 * window procedure answers Cancel by setting a flag, which the caller reads through CancelPressed.
 * Show and Close do nothing while no window is open.
 */
#include "Win32ProgressWindow.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>

#include "Win32Backend.h"
#include "Win32Text.h"

namespace Win32Ui {

namespace {

constexpr const wchar_t* WindowClass = L"KestrovaneProgress";
// The client area and the controls' places, in pixels at 96 dots per inch.
constexpr int ClientWidth = 300;
constexpr int ClientHeight = 112;

// One registration serves later windows too, so the icons of the first call stay with the class.
// The flag is set last: if the common controls fail to load, the next call tries again.
void RegisterOnce(HINSTANCE instance, WNDPROC procedure, HICON icon, HICON smallIcon)
{
    static bool registered = false;
    if (registered)
        return;
    INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_PROGRESS_CLASS};
    if (!InitCommonControlsEx(&controls))
        throw std::runtime_error("The common controls' progress bar is not available");
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = icon;  // the program's, in the title bar and on the task button
    windowClass.hIconSm = smallIcon;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = WindowClass;
    RegisterClassExW(&windowClass);  // fails harmlessly when it is registered already
    registered = true;
}

}  // namespace

Win32ProgressWindow::~Win32ProgressWindow()
{
    Close();
}

// The id travels in the menu parameter, as CreateWindowExW expects for a child. A failure throws
// with m_handle already set, so the destructor's Close still removes the half-built window and the
// children in it.
HWND Win32ProgressWindow::AddChild(const wchar_t* className, DWORD style, const std::string& text, int left, int top,
                                   int width, int height, int id)
{
    const Win32Look::ScreenUnits& units = m_backend.Units();
    // The places are pixels at 96 dots per inch, 15 twips each.
    const HWND child = CreateWindowExW(0, className, Wide(text).c_str(), WS_CHILD | WS_VISIBLE | style,
                                       units.PixelsX(left * 15), units.PixelsY(top * 15), units.PixelsX(width * 15),
                                       units.PixelsY(height * 15), m_handle,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), m_backend.Instance(), nullptr);
    if (child == nullptr)
        throw std::runtime_error("The progress window's " + Utf8(className) + " control could not be made");
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(m_backend.DefaultFont()), FALSE);
    return child;
}

void Win32ProgressWindow::Open(const std::string& title, const Toolkit::ProgressReport& report)
{
    RegisterOnce(m_backend.Instance(), WindowProcedure, m_backend.ClassIcon(false), m_backend.ClassIcon(true));
    m_owner = m_backend.ModalOwner();

    const Win32Look::ScreenUnits& units = m_backend.Units();
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    const DWORD extendedStyle = WS_EX_DLGMODALFRAME;
    // The constants give the client area: 300 pixels are 4500 twips, or 450 pixels at 144 dots per
    // inch. AdjustWindowRectEx grows the rectangle outwards, so left and top turn negative and the
    // size is the difference of the edges.
    RECT frame{0, 0, units.PixelsX(ClientWidth * 15), units.PixelsY(ClientHeight * 15)};
    AdjustWindowRectEx(&frame, style, FALSE, extendedStyle);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    RECT over{};
    if (m_owner == nullptr || !GetWindowRect(m_owner, &over))
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &over, 0);
    // Over an owner from 100 to 900, a width of 306 gives (100 + 900 - 306) / 2 = 347; a negative
    // result is held at 0.
    const int left = std::max(0, static_cast<int>((over.left + over.right - width) / 2));
    const int top = std::max(0, static_cast<int>((over.top + over.bottom - height) / 2));

    m_handle = CreateWindowExW(extendedStyle, WindowClass, Wide(title).c_str(), style, left, top, width, height, m_owner,
                               nullptr, m_backend.Instance(), this);
    if (m_handle == nullptr)
        throw std::runtime_error("The progress window could not be made");
    m_pieces = AddChild(L"STATIC", SS_LEFT, report.piecesLine, 12, 10, 276, 16, 1);
    m_bytes = AddChild(L"STATIC", SS_LEFT, report.bytesLine, 12, 30, 276, 16, 2);
    m_bar = AddChild(PROGRESS_CLASSW, 0, "", 12, 52, 276, 16, 3);
    m_cancel = AddChild(L"BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, "Cancel", 200, 78, 88, 24, IDCANCEL);
    // The range goes first: a new bar runs from 0 to 100 and would cut a higher position down to
    // 100.
    SendMessageW(m_bar, PBM_SETRANGE32, 0, Toolkit::ProgressBarMaximum);
    SendMessageW(m_bar, PBM_SETPOS, static_cast<WPARAM>(report.permille), 0);

    m_backend.SetProgressWindow(m_handle);
    // Modal, as a dialog is: its owner takes no input while it is open.
    if (m_owner != nullptr)
        EnableWindow(m_owner, FALSE);
    ShowWindow(m_handle, SW_SHOW);
    SetForegroundWindow(m_handle);
    SetFocus(m_cancel);
}

void Win32ProgressWindow::Show(const Toolkit::ProgressReport& report)
{
    if (m_handle == nullptr)
        return;
    SetWindowTextW(m_pieces, Wide(report.piecesLine).c_str());
    SetWindowTextW(m_bytes, Wide(report.bytesLine).c_str());
    SendMessageW(m_bar, PBM_SETPOS, static_cast<WPARAM>(report.permille), 0);
}

void Win32ProgressWindow::Close()
{
    if (m_handle == nullptr)
        return;
    // The owner first, so that the system hands it the activation when this window goes.
    if (m_owner != nullptr)
        EnableWindow(m_owner, TRUE);
    m_backend.SetProgressWindow(nullptr);
    DestroyWindow(m_handle);
    // A null handle makes a second Close, such as the destructor's after an explicit one, return
    // at once.
    m_handle = nullptr;
    if (m_owner != nullptr && IsWindowVisible(m_owner))
        SetForegroundWindow(m_owner);
}

LRESULT CALLBACK Win32ProgressWindow::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The object's pointer arrives with WM_NCCREATE and is kept in the window's user data; a
    // message before that finds null and gets the default handling.
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    auto* self = reinterpret_cast<Win32ProgressWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
    case WM_COMMAND:
        // The button's click, Esc (IDCANCEL) and Enter (IDOK, or the default button's id).
        if (LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == IDOK)
            self->m_cancelPressed = true;
        return 0;
    // Answered here because the default handling would destroy the window while m_handle still
    // names it.
    case WM_CLOSE:
        self->m_cancelPressed = true;
        return 0;
    case WM_NCDESTROY:
        // Messages after this one no longer reach the object.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        break;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace Win32Ui

#include "Win32Window.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>

#include "Win32Backend.h"
#include "Win32Text.h"
#include "Win32Look.h"

namespace Win32Ui {

using namespace Toolkit;

namespace {

constexpr const wchar_t* WindowClass = L"KestrovaneForm";

DWORD WindowStyle(const WindowSettings& settings)
{
    // A fixed single border and a caption; no sizing frame, no minimize or maximize box.
    DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_CLIPCHILDREN;
    if (settings.controlBox)
        style |= WS_SYSMENU;
    return style;
}

bool TakesFocus(HWND control)
{
    return (GetWindowLongW(control, GWL_STYLE) & (WS_TABSTOP | WS_VISIBLE | WS_DISABLED)) == (WS_TABSTOP | WS_VISIBLE);
}

}  // namespace

// The pen and drawing mode of the window's drawing state, on the DC of the paint that runs.
class Win32Window::PenOnDc {
public:
    PenOnDc(HDC dc, const DrawingState& drawing, COLORREF colour)
        : m_dc(dc),
          m_pen(CreatePen(Win32Look::PenStyle(drawing.drawStyle), std::max(1, drawing.drawWidth), colour)),
          m_previousPen(SelectObject(dc, m_pen)),
          m_previousMode(SetROP2(dc, Win32Look::RasterOperation(drawing.drawMode)))
    {
    }
    ~PenOnDc()
    {
        SetROP2(m_dc, m_previousMode);
        SelectObject(m_dc, m_previousPen);
        DeleteObject(m_pen);
    }
    PenOnDc(const PenOnDc&) = delete;
    PenOnDc& operator=(const PenOnDc&) = delete;

private:
    HDC m_dc;
    HPEN m_pen;
    HGDIOBJ m_previousPen;
    int m_previousMode;
};

void Win32Window::RegisterWindowClass(HINSTANCE instance, HICON icon, HICON smallIcon)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WindowProcedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = icon;
    windowClass.hIconSm = smallIcon;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    windowClass.lpszClassName = WindowClass;
    RegisterClassExW(&windowClass);  // fails harmlessly when it is registered already
}

Win32Window::Win32Window(Win32Backend& backend, const WindowSettings& settings)
    : m_backend(backend), m_name(settings.name)
{
    if (settings.backColour) {
        m_background = CreateSolidBrush(Win32Look::ColourOf(*settings.backColour));
        m_ownsBackground = true;
    } else {
        m_background = GetSysColorBrush(COLOR_BTNFACE);
    }

    // The client area's place and size, and the frame around it.
    const Win32Look::ScreenUnits& units = backend.Units();
    const Placement& client = settings.clientArea;
    RECT frame{units.PixelsX(client.left), units.PixelsY(client.top), 0, 0};
    frame.right = frame.left + units.PixelsX(client.width);
    frame.bottom = frame.top + units.PixelsY(client.height);
    const DWORD style = WindowStyle(settings);
    AdjustWindowRectEx(&frame, style, FALSE, 0);

    m_handle = CreateWindowExW(0, WindowClass, Wide(settings.caption).c_str(), style, frame.left, frame.top,
                               frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, backend.Instance(),
                               this);
    if (m_handle == nullptr) {
        if (m_ownsBackground)
            DeleteObject(m_background);
        throw std::runtime_error("The window " + settings.name + " could not be made");
    }
    if (settings.icon) {
        SendMessageW(m_handle, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(backend.WindowIcon(*settings.icon, false)));
        SendMessageW(m_handle, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(backend.WindowIcon(*settings.icon, true)));
    }
    m_backend.Register(*this);
}

Win32Window::~Win32Window()
{
    m_backend.Unregister(*this);
    // The children go with their parent; the controls then free what they made.
    DestroyWindow(m_handle);
    m_controls.clear();
    if (m_ownsBackground)
        DeleteObject(m_background);
}

template <typename Win32Type, typename Settings>
Win32Type& Win32Window::AddWindowed(const Settings& settings)
{
    const int controlId = FirstControlId + static_cast<int>(m_controls.size());
    auto control = std::make_unique<Win32Type>(m_backend, m_handle, controlId, settings);
    Win32Type& added = *control;
    m_controls.push_back(std::move(control));
    return added;
}

Button& Win32Window::AddButton(const ButtonSettings& settings)
{
    return AddWindowed<Win32Button>(settings);
}

// A label that names a control comes just before it in Z order, where a screen reader looks for
// the name of a control that has none of its own (an edit box's); the tab order, which follows
// the Z order, skips the label.
Label& Win32Window::AddLabel(const LabelSettings& settings)
{
    Win32Label& label = AddWindowed<Win32Label>(settings);
    if (const HWND named = settings.namesControl.empty() ? nullptr : ControlHandle(settings.namesControl); named != nullptr) {
        const HWND before = GetWindow(named, GW_HWNDPREV);
        SetWindowPos(label.Handle(), before != nullptr ? before : HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    return label;
}

TextBox& Win32Window::AddTextBox(const TextBoxSettings& settings)
{
    return AddWindowed<Win32TextBox>(settings);
}

PictureBox& Win32Window::AddPictureBox(const PictureBoxSettings& settings)
{
    auto control = std::make_unique<Win32PictureBox>(m_backend, settings);
    Win32PictureBox& added = *control;
    m_controls.push_back(std::move(control));
    return added;
}

HWND Win32Window::ControlHandle(const std::string& controlName) const
{
    for (const auto& control : m_controls) {
        if (const auto* named = dynamic_cast<const Control*>(control.get()); named != nullptr && named->Name() == controlName)
            return control->Handle();
    }
    return nullptr;
}

Win32ControlPart* Win32Window::ControlOf(HWND child) const
{
    if (child == nullptr)
        return nullptr;
    const auto found = std::find_if(m_controls.begin(), m_controls.end(),
                                    [child](const auto& control) { return control->Handle() == child; });
    return found == m_controls.end() ? nullptr : found->get();
}

void Win32Window::Show()
{
    if (!m_shownBefore) {
        // Controls are children in the order they were added: the first that takes the focus.
        for (const auto& control : m_controls) {
            if (control->Handle() != nullptr && TakesFocus(control->Handle())) {
                m_focus = control->Handle();
                break;
            }
        }
        m_shownBefore = true;
    }
    ShowWindow(m_handle, SW_SHOW);
    SetForegroundWindow(m_handle);
    if (m_focus != nullptr)
        SetFocus(m_focus);
}

void Win32Window::Hide()
{
    const HWND focus = GetFocus();
    if (focus != nullptr && IsChild(m_handle, focus))
        m_focus = focus;
    ShowWindow(m_handle, SW_HIDE);
}

void Win32Window::Unload()
{
    m_unloaded = true;
    ShowWindow(m_handle, SW_HIDE);
}

void Win32Window::HideAtEnd()
{
    ShowWindow(m_handle, SW_HIDE);
}

bool Win32Window::Visible() const
{
    return IsWindowVisible(m_handle) != FALSE;
}

Twips Win32Window::OuterWidth() const
{
    RECT rect{};
    GetWindowRect(m_handle, &rect);
    return m_backend.Units().TwipsX(rect.right - rect.left);
}

Twips Win32Window::OuterHeight() const
{
    RECT rect{};
    GetWindowRect(m_handle, &rect);
    return m_backend.Units().TwipsY(rect.bottom - rect.top);
}

Twips Win32Window::ScreenWidth() const
{
    return m_backend.Units().TwipsX(GetSystemMetrics(SM_CXSCREEN));
}

ClientMetrics Win32Window::Client() const
{
    RECT client{};
    GetClientRect(m_handle, &client);
    const Win32Look::ScreenUnits& units = m_backend.Units();
    return ClientMetrics{client.right - client.left, client.bottom - client.top, units.twipsPerPixelX, units.twipsPerPixelY};
}

HDC Win32Window::PaintingDc() const
{
    assert(m_paintDc != nullptr && "Drawing on a window outside its paint handler");
    return m_paintDc;
}

void Win32Window::DrawBox(Point corner, Point oppositeCorner, Colour colour)
{
    const HDC dc = PaintingDc();
    const ClientMetrics client = Client();
    const PixelPoint a = Drawing().scale.ToPixels(corner, client);
    const PixelPoint b = Drawing().scale.ToPixels(oppositeCorner, client);
    const PenOnDc pen(dc, Drawing(), Win32Look::ColourOf(colour));
    const HGDIOBJ previousBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    // Both corners' pixels are part of the box; Rectangle leaves out its right and bottom edges.
    // An inside-frame pen lies within these bounds, shrinking the outline by its width.
    Rectangle(dc, std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1);
    SelectObject(dc, previousBrush);
}

void Win32Window::DrawPicture(PictureId picture, Point topLeft)
{
    const HDC dc = PaintingDc();
    const PixelPoint at = Drawing().scale.ToPixels(topLeft, Client());
    const HICON icon = m_backend.Picture(picture);
    // At the picture's own size in this screen's pixels; its mask lets the background show through.
    if (icon != nullptr)
        DrawIconEx(dc, at.x, at.y, icon, m_backend.Units().PixelsX(PictureSide), m_backend.Units().PixelsY(PictureSide), 0,
                   nullptr, DI_NORMAL);
}

// Enter presses the button that has the focus, so that button alone wears the default button's
// heavy border, as in a dialog; the dialog manager gives it to a button that a Tab reaches but
// leaves it on the one the focus left when a label's access key moves the focus.
void Win32Window::HeavyBorderOn(HWND focused)
{
    for (const auto& control : m_controls) {
        if (dynamic_cast<const Win32Button*>(control.get()) == nullptr)
            continue;
        const HWND button = control->Handle();
        const LONG_PTR type = button == focused ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        if ((GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK) != type)
            SendMessageW(button, BM_SETSTYLE, static_cast<WPARAM>(type), TRUE);
    }
}

void Win32Window::Paint()
{
    PAINTSTRUCT paint{};
    const HDC dc = BeginPaint(m_handle, &paint);
    if (dc == nullptr)
        return;
    m_paintDc = dc;
    if (!m_unloaded)
        m_backend.DispatchPaint(m_paint);
    m_paintDc = nullptr;
    EndPaint(m_handle, &paint);
}

LRESULT CALLBACK Win32Window::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        auto* self = static_cast<Win32Window*>(creation->lpCreateParams);
        self->m_handle = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY)
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    return self->Receive(message, wParam, lParam);
}

LRESULT Win32Window::Receive(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        Command(wParam, lParam);
        return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
        if (const HBRUSH brush = ControlBrush(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam)))
            return reinterpret_cast<LRESULT>(brush);
        break;
    case WM_CTLCOLORBTN:
        // What a button leaves unpainted around its face shows the window's background.
        return reinterpret_cast<LRESULT>(m_background);
    case WM_ERASEBKGND:
        EraseBackground(reinterpret_cast<HDC>(wParam));
        return 1;
    case WM_PAINT:
        Paint();
        return 0;
    case WM_CLOSE:
        // Without a close handler the request is refused and the window stays.
        if (m_close && !m_unloaded)
            m_backend.Dispatch(m_close);
        return 0;
    case WM_ACTIVATE:
        Activate(LOWORD(wParam) != WA_INACTIVE);
        return 0;
    case WM_SETFOCUS:
        if (m_focus != nullptr && IsWindow(m_focus))
            SetFocus(m_focus);
        return 0;
    case WM_NEXTDLGCTL:
        MoveFocus(wParam, lParam);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(m_handle, message, wParam, lParam);
}

void Win32Window::Command(WPARAM wParam, LPARAM lParam)
{
    if (m_unloaded)
        return;
    if (Win32ControlPart* control = ControlOf(reinterpret_cast<HWND>(lParam))) {
        control->Command(HIWORD(wParam));
    } else if (lParam == 0 && LOWORD(wParam) == IDOK) {
        // Enter, from the dialog manager: there is no default button, so it presses the
        // focused button, as in a dialog, and nothing else. Esc (IDCANCEL) presses none.
        if (auto* button = dynamic_cast<Win32Button*>(ControlOf(GetFocus())))
            button->Command(BN_CLICKED);
    }
}

HBRUSH Win32Window::ControlBrush(HWND child, HDC dc) const
{
    Win32ControlPart* control = ControlOf(child);
    return control != nullptr ? control->Colours(dc) : nullptr;
}

void Win32Window::EraseBackground(HDC dc) const
{
    RECT client{};
    GetClientRect(m_handle, &client);
    FillRect(dc, &client, m_background);
}

// The focus leaves with the window and comes back to the control that had it.
void Win32Window::Activate(bool active)
{
    if (!active) {
        const HWND focus = GetFocus();
        if (focus != nullptr && IsChild(m_handle, focus))
            m_focus = focus;
    } else if (m_focus != nullptr && IsWindow(m_focus)) {
        SetFocus(m_focus);
    }
}

// What the dialog manager asks of a dialog: a label's access key and Tab in a box of several
// lines move the focus this way.
void Win32Window::MoveFocus(WPARAM wParam, LPARAM lParam)
{
    HWND next = nullptr;
    if (LOWORD(lParam) != 0)
        next = reinterpret_cast<HWND>(wParam);
    else
        next = GetNextDlgTabItem(m_handle, GetFocus(), wParam != 0);
    if (next != nullptr) {
        SetFocus(next);
        m_focus = next;
        HeavyBorderOn(next);
    }
}

}  // namespace Win32Ui

#include "Win32Controls.h"

#include <commctrl.h>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <vector>

#include "LabelFit.h"
#include "Win32Backend.h"
#include "Win32Look.h"
#include "Win32Text.h"

namespace Win32Ui {

using namespace Toolkit;

namespace {

// The outer rectangle in screen coordinates, borders included. It starts zeroed, so a failed call
// yields a size of 0 by 0.
RECT WindowRect(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

// A child window's place in its parent's client area.
RECT PlaceInParent(HWND child)
{
    RECT place = WindowRect(child);
    MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&place), 2);
    return place;
}

// The places of the parent's other child windows that are shown on their own account (hidden
// with the form or not), which an auto-size label keeps above.
std::vector<PixelRect> ShownSiblingsOf(HWND label)
{
    std::vector<PixelRect> shown;
    for (HWND sibling = GetWindow(GetParent(label), GW_CHILD); sibling != nullptr; sibling = GetWindow(sibling, GW_HWNDNEXT)) {
        const LONG style = GetWindowLongW(sibling, GWL_STYLE);
        if (sibling == label || (style & WS_CHILD) == 0 || (style & WS_VISIBLE) == 0)
            continue;
        const RECT place = PlaceInParent(sibling);
        shown.push_back({place.left, place.top, place.right - place.left, place.bottom - place.top});
    }
    return shown;
}

// The tool of a tooltip that shows over `control`, a child of `owner`, whenever the mouse rests on it.
TTTOOLINFOW ToolOf(HWND owner, HWND control, const std::wstring* text)
{
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_SUBCLASS | TTF_IDISHWND;
    tool.hwnd = owner;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = text != nullptr ? const_cast<wchar_t*>(text->c_str()) : nullptr;
    return tool;
}

}  // namespace

HWND CreateChildWindow(Win32Backend& backend, HWND parent, int controlId, const ChildWindow& child)
{
    const Win32Look::ScreenUnits& units = backend.Units();
    const Placement& place = child.placement;
    const HWND handle = CreateWindowExW(child.extendedStyle, child.className, Wide(child.text).c_str(),
                                        WS_CHILD | WS_VISIBLE | child.style, units.PixelsX(place.left),
                                        units.PixelsY(place.top), units.PixelsX(place.width), units.PixelsY(place.height),
                                        parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId)),
                                        backend.Instance(), nullptr);
    if (handle == nullptr)
        throw std::runtime_error("A " + Utf8(child.className) + " control could not be made");
    return handle;
}

// Measured from the window at each call, so a label resized by FitToText reports its new size.
template <class Interface>
Twips Win32Control<Interface>::Width() const
{
    const RECT rect = WindowRect(m_handle);
    return m_backend.Units().TwipsX(rect.right - rect.left);
}

template <class Interface>
Twips Win32Control<Interface>::Height() const
{
    const RECT rect = WindowRect(m_handle);
    return m_backend.Units().TwipsY(rect.bottom - rect.top);
}

// The control's own visibility, whether or not its window is shown.
template <class Interface>
bool Win32Control<Interface>::Visible() const
{
    return (GetWindowLongW(m_handle, GWL_STYLE) & WS_VISIBLE) != 0;
}

template <class Interface>
void Win32Control<Interface>::SetVisible(bool visible)
{
    // SW_SHOWNA shows the window without activating it.
    ShowWindow(m_handle, visible ? SW_SHOWNA : SW_HIDE);
}

// The template's members are defined in this file, so other files can link to them only through
// these instantiations. A control built on a further interface needs its own line here.
template class Win32Control<Button>;
template class Win32Control<Label>;
template class Win32Control<TextBox>;
template class Win32Control<PictureBox>;

Win32Button::Win32Button(Win32Backend& backend, HWND parent, int controlId, const ButtonSettings& settings)
    : Win32Control(backend, settings.name,
                   CreateChildWindow(backend, parent, controlId,
                                     ChildWindow{L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0, settings.caption, settings.placement}))
{
    const HFONT font = settings.font ? backend.Font(*settings.font) : backend.DefaultFont();
    SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

void Win32Button::Command(WORD notification)
{
    if (notification == BN_CLICKED)
        m_backend.Dispatch(m_click);
}

// A label is a static control that reports clicks (SS_NOTIFY) and whose "&" marks its access
// key, which the dialog manager turns into a move of the focus to the next control that takes it;
// the status line's texts have no access key, and a "&" there is one of a file's name (SS_NOPREFIX).
// Labels that overlap by a pixel or two (Exit and Instructions at 144 dots per inch) clip each
// other, so that the upper one shows both its borders instead of each painting over the other's.
Win32Label::Win32Label(Win32Backend& backend, HWND parent, int controlId, const LabelSettings& settings)
    : Win32Control(backend, settings.name,
                   CreateChildWindow(backend, parent, controlId,
                                     ChildWindow{L"STATIC",
                                                 static_cast<DWORD>((settings.centred ? SS_CENTER : SS_LEFT) | SS_NOTIFY |
                                                                    (settings.statusLine ? SS_NOPREFIX : 0) |
                                                                    WS_CLIPSIBLINGS |
                                                                    (settings.singleBorder ? WS_BORDER : 0)),
                                                 0, settings.caption, settings.placement})),
      m_text(settings.caption),
      m_autoSize(settings.autoSize),
      m_backColour(Win32Look::ColourOf(settings.backColour)),
      m_foreColour(Win32Look::LabelTextColour(settings.foreColour, settings.backColour)),
      m_background(CreateSolidBrush(m_backColour))
{
    SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(backend.Font(settings.font)), FALSE);
    if (!settings.visible)
        ShowWindow(Handle(), SW_HIDE);
}

Win32Label::~Win32Label()
{
    // The tooltip belongs to the form, and goes with it when the form goes first.
    if (m_tooltip != nullptr && IsWindow(m_tooltip))
        DestroyWindow(m_tooltip);
    DeleteObject(m_background);
}

void Win32Label::SetText(const std::string& text)
{
    ShowText(text, std::numeric_limits<std::size_t>::max());
}

void Win32Label::SetReportText(const std::string& text, std::size_t wrappedLines)
{
    ShowText(text, wrappedLines);
}

void Win32Label::ShowText(const std::string& text, std::size_t wrappedLines)
{
    m_text = text;
    if (m_autoSize)
        FitToText(wrappedLines);
    else
        SetWindowTextW(Handle(), Wide(text).c_str());
}

// The window text is the text as drawn, its shortened lines included: the static control draws
// its window text, and a screen reader reads the same as the label's name.
void Win32Label::FitToText(std::size_t wrappedLines)
{
    const HWND label = Handle();
    HDC dc = GetDC(label);
    if (dc == nullptr) {
        SetWindowTextW(label, Wide(m_text).c_str());
        return;
    }
    const HGDIOBJ previousFont = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(label, WM_GETFONT, 0, 0)));
    // The same measure the static control draws with, lines broken at line breaks only.
    const UINT prefix = (GetWindowLongW(label, GWL_STYLE) & SS_NOPREFIX) != 0 ? DT_NOPREFIX : 0;
    const auto measure = [dc, prefix](const std::string& text) {
        RECT box{0, 0, 0, 0};
        DrawTextW(dc, Wide(text).c_str(), -1, &box, DT_CALCRECT | DT_EXPANDTABS | prefix);
        return PixelSize{box.right - box.left, box.bottom - box.top};
    };
    const RECT place = PlaceInParent(label);
    RECT client{};
    GetClientRect(GetParent(label), &client);
    const int border = (GetWindowLongW(label, GWL_STYLE) & WS_BORDER) != 0 ? GetSystemMetrics(SM_CXBORDER) : 0;
    const int maxWidth = AutoSizeMaxWidth(m_backend.Units(), place.left, client.right);
    const int maxHeight =
        AutoSizeMaxHeight(m_backend.Units(), {place.left, place.top, maxWidth, 0}, ShownSiblingsOf(label), client.bottom);
    const FittedText fitted = FitLabelText(m_text, LabelRoom{maxWidth, maxHeight, border}, wrappedLines, measure);
    SelectObject(dc, previousFont);
    ReleaseDC(label, dc);
    SetWindowTextW(label, Wide(fitted.shown).c_str());
    SetTooltip(fitted.shortened ? m_text : std::string());
    SetWindowPos(label, nullptr, 0, 0, fitted.size.width, fitted.size.height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The static control may draw its new text at once, laid out in the size it had then, and a
    // change of size repaints only what it uncovers: after one, all of it is drawn again.
    if (fitted.size.width != place.right - place.left || fitted.size.height != place.bottom - place.top)
        InvalidateRect(label, nullptr, TRUE);
}

// The label's SS_NOTIFY lets it have the mouse's messages, which the subclassing tooltip relays
// to itself. Without the common controls' tooltips the label shows its text as before.
void Win32Label::SetTooltip(const std::string& whole)
{
    const HWND owner = GetParent(Handle());
    if (whole.empty()) {
        if (m_hasTip) {
            TTTOOLINFOW tool = ToolOf(owner, Handle(), nullptr);
            SendMessageW(m_tooltip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
            m_hasTip = false;
        }
        return;
    }
    if (m_tooltip == nullptr) {
        INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
        if (!InitCommonControlsEx(&controls))
            return;
        m_tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                                    CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                                    m_backend.Instance(), nullptr);
        if (m_tooltip == nullptr)
            return;
        // Lines break at the text's line breaks, and between words where they would be wider
        // than the form: a file's name reads in a box near the label, not across the screen.
        RECT client{};
        GetClientRect(owner, &client);
        SendMessageW(m_tooltip, TTM_SETMAXTIPWIDTH, 0, std::max<LONG>(client.right, 1));
    }
    const std::wstring text = Wide(whole);
    TTTOOLINFOW tool = ToolOf(owner, Handle(), &text);
    if (m_hasTip)
        SendMessageW(m_tooltip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    else
        m_hasTip = SendMessageW(m_tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool)) != FALSE;
}

void Win32Label::Command(WORD notification)
{
    // Static controls send this because they are made with SS_NOTIFY.
    if (notification == STN_CLICKED)
        m_backend.Dispatch(m_click);
}

HBRUSH Win32Label::Colours(HDC dc)
{
    // The opaque mode fills the cells behind the letters with the back colour and the returned
    // brush fills the rest, so the two have to be of the same colour.
    SetTextColor(dc, m_foreColour);
    SetBkColor(dc, m_backColour);
    SetBkMode(dc, OPAQUE);
    return m_background;
}

Win32TextBox::Win32TextBox(Win32Backend& backend, HWND parent, int controlId, const TextBoxSettings& settings)
    : Win32Control(backend, settings.name,
                   CreateChildWindow(
                       backend, parent, controlId,
                       ChildWindow{L"EDIT",
                                   static_cast<DWORD>(WS_TABSTOP | ES_AUTOHSCROLL | (settings.locked ? ES_READONLY : 0) |
                                                      (settings.multiLine ? ES_MULTILINE | ES_AUTOVSCROLL : 0) |
                                                      (settings.scrollBars ? WS_HSCROLL | WS_VSCROLL : 0)),
                                   WS_EX_CLIENTEDGE, std::string(), settings.placement})),
      m_hasForeColour(settings.foreColour.has_value()),
      m_foreColour(settings.foreColour
                       ? Win32Look::ReadableTextColour(Win32Look::ColourOf(*settings.foreColour), GetSysColor(COLOR_WINDOW))
                       : GetSysColor(COLOR_WINDOWTEXT))
{
    SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(backend.DefaultFont()), FALSE);
}

std::string Win32TextBox::Text() const
{
    // Read from the window, as the user's typing changes it there; no copy is kept.
    return Win32Look::WindowText(Handle());
}

void Win32TextBox::SetText(const std::string& text)
{
    SetWindowTextW(Handle(), Wide(text).c_str());
    // A line too long for the box shows its end, the file's name, as the Qt box does.
    if ((GetWindowLongW(Handle(), GWL_STYLE) & ES_MULTILINE) == 0) {
        const int length = GetWindowTextLengthW(Handle());
        SendMessageW(Handle(), EM_SETSEL, static_cast<WPARAM>(length), length);
        SendMessageW(Handle(), EM_SCROLLCARET, 0, 0);
    }
}

// A locked box keeps the background of one the user can type in: locking stops changes, it
// does not grey the box.
HBRUSH Win32TextBox::Colours(HDC dc)
{
    // Without a colour of its own the box asks for the system's at each painting, and so follows a
    // change of scheme; a colour from the settings was adjusted once, in the constructor.
    SetTextColor(dc, m_hasForeColour ? m_foreColour : GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    // This brush belongs to the system and must not be deleted, unlike the label's.
    return GetSysColorBrush(COLOR_WINDOW);
}

// The base gets a null handle, so each base method that would ask the window for a size or
// visibility has to be overridden.
Win32PictureBox::Win32PictureBox(Win32Backend& backend, const PictureBoxSettings& settings)
    : Win32Control(backend, settings.name, nullptr),
      m_placement(settings.placement),
      m_picture(settings.picture),
      m_visible(settings.visible)
{
}

// Its twips as a control of whole pixels holds them.
Twips Win32PictureBox::Width() const
{
    // At 96 dots per inch a pixel is 15 twips, so a width that is no multiple of 15 comes back as
    // one that is.
    return m_backend.Units().TwipsX(m_backend.Units().PixelsX(m_placement.width));
}

Twips Win32PictureBox::Height() const
{
    return m_backend.Units().TwipsY(m_backend.Units().PixelsY(m_placement.height));
}

}  // namespace Win32Ui

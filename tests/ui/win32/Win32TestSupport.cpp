/*
 * Drives and inspects real Win32 windows for tests: it reads their handles, texts, fonts, colours
 * and pixels, and answers modal boxes while the test's own call is blocked inside them. A
 * BoxAnswerer must exist before the command that opens a box; its thread timer then fires in the
 * box's message loop and Look hands each new box to the next answer. Answers can read the box with
 * ContentOf and close it with PostClick. The timer callback finds its object through
 * CurrentAnswerer, so one answerer at a time can work.
 */
#include "Win32TestSupport.h"

#include <algorithm>
#include <cstdint>

#include "Win32Text.h"
#include "Win32Window.h"

namespace Win32TestSupport {

namespace {

// A SetTimer callback gets no user pointer, so Tick reaches the object through this. It is null
// while no answerer lives, and Tick then does nothing.
BoxAnswerer* CurrentAnswerer = nullptr;
constexpr int MessageTextId = 0xFFFF;  // the static control that holds a message box's text

// Only ever sets the flag, so the caller must start it at false. Returning TRUE keeps the
// enumeration going.
BOOL CALLBACK FindIcon(HWND child, LPARAM found)
{
    if (IsWindowVisible(child) && ClassOf(child) == "Static" && (StyleOf(child) & SS_TYPEMASK) == SS_ICON &&
        SendMessageA(child, STM_GETICON, 0, 0) != 0)
        *reinterpret_cast<bool*>(found) = true;
    return TRUE;
}

bool ShownChild(HWND box, int id)
{
    const HWND child = GetDlgItem(box, id);
    return child != nullptr && IsWindowVisible(child);
}

}  // namespace

HWND Handle(Toolkit::Window& window)
{
    // The cast to a reference throws std::bad_cast for a window of another backend.
    return dynamic_cast<Win32Ui::Win32Window&>(window).Handle();
}

HWND Control(Toolkit::Window& window, const std::string& name)
{
    return dynamic_cast<Win32Ui::Win32Window&>(window).ControlHandle(name);
}

void PrintTo(const Rect& rect, std::ostream* out)
{
    *out << "(" << rect.left << ", " << rect.top << ") " << rect.width << " x " << rect.height;
}

Rect PlaceInParent(HWND child)
{
    RECT rect{};
    GetWindowRect(child, &rect);
    // Maps the RECT as two points, its corners. With the parent's client origin at screen (100,
    // 200), a child at (110, 220) comes out at (10, 20).
    MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
    return Rect{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

std::string ClassOf(HWND window)
{
    char name[256] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

std::string TextOf(HWND window)
{
    // The extra character is room for the terminator; the resize below cuts the string to the
    // count actually copied, 0 for an empty text.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return Win32Ui::Utf8(text);
}

LONG StyleOf(HWND window)
{
    return GetWindowLongA(window, GWL_STYLE);
}

LOGFONTA FontOf(HWND window)
{
    LOGFONTA font{};
    // Where WM_GETFONT returns null, nothing is filled in and the LOGFONT stays all zero.
    GetObjectA(reinterpret_cast<HGDIOBJ>(SendMessageA(window, WM_GETFONT, 0, 0)), sizeof font, &font);
    return font;
}

std::string DrawnFace(HWND window)
{
    HDC dc = GetDC(window);
    const HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(window, WM_GETFONT, 0, 0)));
    char face[LF_FACESIZE] = {};
    GetTextFaceA(dc, LF_FACESIZE, face);
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
    return face;
}

bool NamedOrSimilarFace(const std::string& face, const std::string& named)
{
    if (face == named)
        return true;
    // The lists differ: "Microsoft Sans Serif" passes for other names but not for "Arial Black".
    const std::vector<std::string> similar = named == "Arial Black"
                                                 ? std::vector<std::string>{"Arial", "Nimbus Sans", "DejaVu Sans"}
                                                 : std::vector<std::string>{"Microsoft Sans Serif", "Arial", "Nimbus Sans", "DejaVu Sans"};
    return std::find(similar.begin(), similar.end(), face) != similar.end();
}

ControlColours ColoursOf(HWND child)
{
    // Sends the parent the message a static control would send when painting, with a memory DC, so
    // the text colour can be read back and nothing on screen changes.
    HDC dc = CreateCompatibleDC(nullptr);
    const auto brush = reinterpret_cast<HBRUSH>(
        SendMessageA(GetParent(child), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(child)));
    ControlColours colours;
    colours.text = GetTextColor(dc);
    LOGBRUSH description{};
    if (brush != nullptr && GetObjectA(brush, sizeof description, &description) != 0)
        colours.brush = description.lbColor;
    DeleteDC(dc);
    return colours;
}

ClientPixels::ClientPixels(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    m_width = client.right;
    m_height = client.bottom;
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = m_width;
    format.bmiHeader.biHeight = -m_height;  // top row first
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC windowDc = GetDC(window);
    HDC memory = CreateCompatibleDC(windowDc);
    HBITMAP bitmap = CreateDIBSection(windowDc, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, m_width, m_height, windowDc, 0, 0, SRCCOPY);
    // GDI batches its calls; the blit must be finished before the bitmap's bits are read directly.
    GdiFlush();
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    m_pixels.reserve(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height));
    for (int i = 0; i < m_width * m_height; ++i) {
        const std::uint32_t bgra = pixels[i];
        // The DIB keeps blue in the low byte, a COLORREF red: 0x00FFFFC0 becomes RGB(255, 255,
        // 192).
        m_pixels.push_back(RGB((bgra >> 16) & 0xFF, (bgra >> 8) & 0xFF, bgra & 0xFF));
    }
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, windowDc);
}

COLORREF ClientPixels::At(int x, int y) const
{
    // CLR_INVALID equals no painted colour, so Unlike counts pixels outside the client area as
    // different.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return CLR_INVALID;
    return m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)];
}

int ClientPixels::Unlike(const RECT& area, COLORREF colour) const
{
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            count += At(x, y) != colour ? 1 : 0;
    return count;
}

void PostKey(UINT message, WPARAM key)
{
    // Bit 29: the Alt key is down, as it is for WM_SYSCHAR.
    const LPARAM flags = message == WM_SYSCHAR || message == WM_SYSKEYDOWN ? (1 << 29) | 1 : 1;
    // GetFocus sees only the calling thread's windows, so the focused window must belong to the
    // test's thread.
    PostMessageA(GetFocus(), message, key, flags);
}

BoxAnswerer::BoxAnswerer(std::vector<std::function<void(HWND)>> answers) : m_answers(std::move(answers))
{
    CurrentAnswerer = this;
    m_start = GetTickCount();
    // A thread timer: the modal box's own message loop dispatches it.
    m_timer = SetTimer(nullptr, 0, 30, Tick);
}

BoxAnswerer::~BoxAnswerer()
{
    KillTimer(nullptr, m_timer);
    CurrentAnswerer = nullptr;
}

void CALLBACK BoxAnswerer::Tick(HWND, UINT, UINT_PTR, DWORD)
{
    if (CurrentAnswerer != nullptr)
        CurrentAnswerer->Look();
}

BOOL CALLBACK BoxAnswerer::CollectBox(HWND window, LPARAM boxes)
{
    // "#32770" is the system's class for dialogs, message boxes included. A box not yet visible is
    // left for a later tick.
    if (IsWindowVisible(window) && ClassOf(window) == "#32770")
        reinterpret_cast<std::vector<HWND>*>(boxes)->push_back(window);
    return TRUE;
}

void BoxAnswerer::Look()
{
    std::vector<HWND> boxes;
    EnumThreadWindows(GetCurrentThreadId(), CollectBox, reinterpret_cast<LPARAM>(&boxes));
    // Unsigned subtraction survives the tick count's wrap: from 0xFFFFFF00 to 0x100 is 512 ms.
    const bool overdue = GetTickCount() - m_start > 20000;
    for (const HWND box : boxes) {
        if (std::find(m_seen.begin(), m_seen.end(), box) != m_seen.end()) {
            if (overdue) {
                ++m_unexpected;
                PostMessageA(box, WM_COMMAND, IDCANCEL, 0);
            }
            continue;
        }
        // Noted before the answer runs: if the answer pumps messages, a nested tick must not
        // answer the same box again. The index is advanced before the call for the same reason.
        m_seen.push_back(box);
        if (static_cast<std::size_t>(m_answered) < m_answers.size()) {
            m_answers[static_cast<std::size_t>(m_answered++)](box);
        } else {
            ++m_unexpected;
            PostMessageA(box, WM_COMMAND, IDCANCEL, 0);
        }
    }
}

BoxContent ContentOf(HWND box)
{
    BoxContent content;
    content.title = TextOf(box);
    // A box without this control leaves the text empty.
    if (const HWND text = GetDlgItem(box, MessageTextId))
        content.text = TextOf(text);
    content.hasOk = ShownChild(box, IDOK);
    content.hasCancel = ShownChild(box, IDCANCEL);
    content.owner = GetWindow(box, GW_OWNER);
    GetWindowRect(box, &content.place);
    content.titleIcon = reinterpret_cast<HICON>(SendMessageA(box, WM_GETICON, ICON_BIG, 0));
    content.smallTitleIcon = reinterpret_cast<HICON>(SendMessageA(box, WM_GETICON, ICON_SMALL, 0));
    EnumChildWindows(box, FindIcon, reinterpret_cast<LPARAM>(&content.hasIcon));
    return content;
}

// Posted, not sent, so an answer returns before the box handles the click and closes.
void PostClick(HWND box, int buttonId)
{
    PostMessageA(GetDlgItem(box, buttonId), BM_CLICK, 0, 0);
}

}  // namespace Win32TestSupport

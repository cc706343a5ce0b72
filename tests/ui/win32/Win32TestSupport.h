#pragma once
// Helpers for the tests of the Win32 backend under Wine: windows and controls by name, their
// places in client pixels, their texts and fonts, the painted pixels read back, and the answering
// of a modal box from inside its own message loop.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "Win32Api.h"
#include "Window.h"

namespace Win32TestSupport {

// The window of a toolkit window of this backend.
HWND Handle(Toolkit::Window& window);
// A control's child window, by the control's name; null when there is none.
HWND Control(Toolkit::Window& window, const std::string& name);

// A place and size in pixels.
struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};
void PrintTo(const Rect& rect, std::ostream* out);

// A child window's place in its parent's client area.
Rect PlaceInParent(HWND child);
std::string ClassOf(HWND window);
std::string TextOf(HWND window);
LONG StyleOf(HWND window);
LOGFONTA FontOf(HWND window);
// The face a control's font is drawn in, as the system names it.
std::string DrawnFace(HWND window);
// Whether `face` is the one a window asks for or one of the similar faces the backend falls back
// on where the system lacks it or draws its bold as regular.
bool NamedOrSimilarFace(const std::string& face, const std::string& named);

// The colours a form gives a child control through WM_CTLCOLORSTATIC: text and background.
struct ControlColours {
    COLORREF text = 0;
    COLORREF brush = 0;
};
ControlColours ColoursOf(HWND child);

// The client area as painted, one COLORREF per pixel, row by row.
class ClientPixels {
public:
    explicit ClientPixels(HWND window);
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    COLORREF At(int x, int y) const;
    // How many pixels of the rectangle differ from the colour.
    int Unlike(const RECT& area, COLORREF colour) const;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<COLORREF> m_pixels;
};

// Posts a key as the keyboard would to the window that has the focus.
void PostKey(UINT message, WPARAM key);

// Answers the message boxes and dialogs that come up while the test runs a command: each
// answer gets the box's window once it is up and must close it (e.g. by posting a click on
// one of its buttons). A box beyond the answers is closed and counted as unexpected, and so is
// every box still up 20 seconds after the answerer was made, so that a test cannot hang.
class BoxAnswerer {
public:
    explicit BoxAnswerer(std::vector<std::function<void(HWND)>> answers);
    ~BoxAnswerer();
    BoxAnswerer(const BoxAnswerer&) = delete;
    BoxAnswerer& operator=(const BoxAnswerer&) = delete;

    int Answered() const { return m_answered; }
    int Unexpected() const { return m_unexpected; }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
    static BOOL CALLBACK CollectBox(HWND window, LPARAM boxes);
    void Look();

    std::vector<std::function<void(HWND)>> m_answers;
    std::vector<HWND> m_seen;
    int m_answered = 0;
    int m_unexpected = 0;
    UINT_PTR m_timer = 0;
    DWORD m_start = 0;
};

// What a message box shows.
struct BoxContent {
    std::string title;
    std::string text;
    bool hasIcon = false;
    bool hasOk = false;
    bool hasCancel = false;
    HWND owner = nullptr;
    RECT place{};  // on the screen
    // The icons of its title bar and task button (WM_GETICON), which Wine hands the desktop.
    HICON titleIcon = nullptr;
    HICON smallTitleIcon = nullptr;
};
BoxContent ContentOf(HWND box);
// Posts a click on one of the box's buttons (IDOK, IDCANCEL).
void PostClick(HWND box, int buttonId);

}  // namespace Win32TestSupport

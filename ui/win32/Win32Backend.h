#pragma once
// The native Windows backend: the program kestrovane.exe's toolkit, on user32, gdi32 and
// comdlg32 alone. Make one on the program's thread; its Run is the message loop.
//
// Toolkit services it provides:
//   [X] fixed-size windows: caption, single border, system menu and close box without minimize
//       and maximize boxes, client area and place in twips, background colour, icon
//   [X] show (modeless), hide, unload; a close request runs the window's close handler
//   [X] push buttons with access keys, never default or cancel buttons: Enter presses the focused
//       button only, Esc none
//   [X] labels (static controls): border, colours, centred lines, auto-size, clicks, access keys
//       that move the focus on
//   [X] text boxes (edit controls): one line or several, both scroll bars without wrapping,
//       locked, text colour
//   [X] the picture control (no window of its own), the window icon, from the program's resources,
//       also on the windows that set none (the classes' icon) and on every box and dialog
//   [X] a label that names a control just before it in Z order, where screen readers look
//   [X] message box styles 0, 48, 65 (MessageBoxW), answers OK and Cancel; untitled boxes bear "Kestrovane"
//   [X] the open-file dialog (GetOpenFileNameW, explorer style), reopened in the folder of the
//       file chosen last with its name filled in
//   [X] both modal to the program's window that is shown, and centred over it
//   [X] End; Click, Paint and close events; tasks after the current event
//   [X] the progress window of long work (a popup with PROGRESS_CLASS, comctl32); the messages
//       let through during the work with PeekMessage, input doing nothing (EventPolicy)
//   [X] a failure that escapes a handler: MessageBoxW, then End
//   [X] drawing in WM_PAINT with GDI: pen style solid and inside-frame, copy mode, pen width,
//       twip, pixel and user scales, box outlines, icons at their own size
//   [X] twips through the screen's logical resolution (the program is DPI-aware); pictures and
//       fonts grow with it
//   [ ] a change of resolution while the program runs (the windows keep their first pixels)
//   [ ] a status line's texts announced to screen readers (the static control's name changes,
//       which they speak only for the control with the focus)
//   [ ] drawing outside a paint event
//
// Texts go through the W functions (Win32Text.h): a name shows and comes back as it is, whatever
// the system's ANSI code page.
// A command runs inside the message that started it; while the engine works, the messages
// waiting are handled between its pieces, so the windows repaint, but no input runs.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Backend.h"
#include "EventPolicy.h"
#include "Win32Api.h"
#include "Win32Look.h"

namespace Win32Ui {

class Win32Window;

class Win32Backend final : public Toolkit::Backend, private Toolkit::EventPolicy::Host {
public:
    Win32Backend();
    ~Win32Backend() override;
    Win32Backend(const Win32Backend&) = delete;
    Win32Backend& operator=(const Win32Backend&) = delete;

    // Toolkit::Backend
    std::unique_ptr<Toolkit::Window> CreateWindow(const Toolkit::WindowSettings& settings) override;
    std::optional<std::string> ChooseFileToOpen(const Toolkit::OpenFileRequest& request) override;
    void End() override;
    Toolkit::EventPolicy& Events() override { return m_events; }
    std::unique_ptr<Toolkit::ProgressWindow> CreateProgressWindow() override;
    MsgBoxAnswer MsgBox(const std::string& prompt, MsgBoxStyle style, const std::string& title) override;

    // The message loop: runs until End, then returns the program's exit code.
    int Run();
    // Handles every message already queued, as the loop would, and returns (for tests).
    void ProcessQueuedMessages();
    bool Ended() const { return m_events.Ended(); }

    // For the windows and controls of this backend.
    // Runs an input event's handler, or a paint's, by the rules of EventPolicy: a failure that
    // reaches this far is shown in a message box and ends the program; whether it ran.
    bool Dispatch(const std::function<void()>& handler);
    bool DispatchPaint(const std::function<void()>& handler);
    // The window a modal box belongs to: the visible window of ours, the active one first.
    HWND ModalOwner() const;
    // The progress window that is open, which gets the dialog manager's keys; null for none.
    void SetProgressWindow(HWND window) { m_progressWindow = window; }
    const Win32Look::ScreenUnits& Units() const { return m_units; }
    HINSTANCE Instance() const { return m_instance; }
    // The picture at its own size on this screen (32 x 32 at 96 dots per inch), and the icon of a
    // window's title bar and task button.
    HICON Picture(Toolkit::PictureId picture);
    HICON WindowIcon(Toolkit::PictureId picture, bool small);
    // The window icon as the system shares it for the program's life: the icon of the windows'
    // classes and of the boxes and dialogs.
    HICON ClassIcon(bool small) const;
    HFONT DefaultFont() const { return m_defaultFont; }
    // A font made once and kept for the backend's life.
    HFONT Font(const Toolkit::Font& font);
    void Register(Win32Window& window);
    void Unregister(const Win32Window& window);

private:
    static LRESULT CALLBACK TaskWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // One message, as the loop handles it: keyboard navigation for the window it belongs to.
    void Handle(MSG& message);
    HICON LoadedIcon(Toolkit::PictureId picture, int size);

    // Toolkit::EventPolicy::Host
    void WakeForTasks() override;
    void ShowFailure(const std::string& what) override;
    void DeliverWaitingEvents() override;
    void EndProgram() override { End(); }

    HINSTANCE m_instance;
    Win32Look::ScreenUnits m_units;
    HFONT m_defaultFont = nullptr;
    HWND m_taskWindow = nullptr;  // a message-only window that runs the tasks after an event
    std::vector<Win32Window*> m_windows;
    HWND m_progressWindow = nullptr;
    Toolkit::EventPolicy m_events{*this};
    std::map<std::pair<Toolkit::PictureId, int>, HICON> m_icons;
    std::vector<std::pair<Toolkit::Font, HFONT>> m_fonts;
    std::string m_lastChosenFile;  // the dialog's file name, kept between uses
};

// The resource number of a picture's icon in the program's resources.
int IconResource(Toolkit::PictureId picture);

}  // namespace Win32Ui

#pragma once
// Where the backend's windows sit and what the window manager may do with them, on top of Qt's
// own placement and window flags.

#include <QWidget>
#include <cstdint>
#include <memory>

#include "Window.h"

namespace QtUi {

// Places a modal window that is about to be shown (from its showEvent, once a message box has
// taken its final size) so that its client area's centre is its owner's, as far as the screen
// allows. Qt's own placement comes before a message box's last resize and, where the owner has
// no frame (no window manager), allows for a frame of 10 by 40 pixels it never gets.
void CentreOverOwner(QWidget& shown);

// The Motif hints that tell an X11 window manager which decorations and functions a form has:
// a border and a title, the system menu and the close function only with a control box, and
// never minimize, maximize or resize (the forms have a fixed size; a minimized instructions
// window would leave the program with no window shown).
struct MotifHints {
    std::uint32_t flags = 0;
    std::uint32_t functions = 0;
    std::uint32_t decorations = 0;
    std::uint32_t inputMode = 0;
    std::uint32_t status = 0;
};
MotifHints MotifHintsOf(const Toolkit::WindowSettings& settings);

// Once a modal window (a box, the open-file dialog, the progress window) has closed: the window
// it belonged to is the active one again, in Qt's own view as well as the window manager's, and
// the control that had the focus there has it again, so that a screen reader follows it. Qt
// skips that step when the window manager's focus comes back while a popup (the dialog's
// completer) is still open or the modal window has not yet gone, which a screen reader's hold
// on each key makes likely; the window then takes keys without telling anybody where the focus
// is. Nothing when `owner` is null or hidden.
void ReturnActivationTo(QWidget* owner);
// Hides a modal window that has closed and destroys it some seconds later: a screen reader that
// is still catching up with the program's events (a dialog gives hundreds) would find the
// control it last spoke of gone, and then says nothing of the next window (Orca 43). Its owner,
// which it belongs to as a child, destroys it first if the program ends before.
void DismissLater(std::unique_ptr<QWidget> closed);

// Makes a window that is shown the active one at once, in Qt's view as in the window manager's:
// a screen reader then hears of the window before it hears of the control that gets the focus.
void MakeActive(QWidget& window);
// Sets them on the window, replacing Qt's (which name the functions alone for a window with a
// title and no buttons, so that a manager draws its own); nothing on a platform other than X11.
void ApplyMotifHints(QWidget& window, const MotifHints& hints);

}  // namespace QtUi

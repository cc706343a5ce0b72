#include "QtWindowPlace.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <xcb/xcb.h>

namespace QtUi {

namespace {

// The Motif window manager hints' bits.
constexpr std::uint32_t HintsFunctions = 1;
// These two bits mark which fields of the hints are filled in; a manager disregards a field whose
// bit is missing.
constexpr std::uint32_t HintsDecorations = 2;
constexpr std::uint32_t FunctionMove = 4;
constexpr std::uint32_t FunctionClose = 32;
constexpr std::uint32_t DecorationBorder = 2;
constexpr std::uint32_t DecorationTitle = 8;
constexpr std::uint32_t DecorationMenu = 16;

}  // namespace

void CentreOverOwner(QWidget& shown)
{
    const QWidget* parent = shown.parentWidget();
    if (parent == nullptr)
        return;
    // The parent may be an inner widget, so its top-level window is taken.
    const QWidget& owner = *parent->window();
    const QPoint ownerClient = owner.mapToGlobal(QPoint(0, 0));
    // An owner at x 100, 400 wide, puts a window 200 wide at 100 + (400 - 200) / 2 = 200.
    QPoint client(ownerClient.x() + (owner.width() - shown.width()) / 2,
                  ownerClient.y() + (owner.height() - shown.height()) / 2);
    if (const QScreen* screen = owner.screen()) {
        const QRect room = screen->availableGeometry();
        // std::clamp needs an upper bound no lower than the lower one. For a room from 0 to 1023
        // and a window 1200 wide, 1023 + 1 - 1200 is -176, so max raises it to 0 and the window
        // starts at the left edge.
        client.setX(std::clamp(client.x(), room.left(), std::max(room.left(), room.right() + 1 - shown.width())));
        client.setY(std::clamp(client.y(), room.top(), std::max(room.top(), room.bottom() + 1 - shown.height())));
    }
    // By the client area's corner, not the frame's (move), which the window manager has not
    // drawn yet.
    shown.setGeometry(QRect(client, shown.size()));
}

void ReturnActivationTo(QWidget* owner)
{
    if (owner != nullptr && owner->isVisible())
        MakeActive(*owner->window());
}

void DismissLater(std::unique_ptr<QWidget> closed)
{
    if (!closed)
        return;
    closed->hide();
    QWidget* widget = closed.release();
    if (widget->parent() == nullptr) {
        delete widget;  // nothing would destroy it later
        return;
    }
    QTimer::singleShot(std::chrono::seconds(5), widget, &QObject::deleteLater);
}

void MakeActive(QWidget& window)
{
    window.activateWindow();
    if (QApplication::activeWindow() == &window)
        return;
    // The one call that makes Qt's active window follow: deprecated from Qt 6.5 on, where the
    // window manager's focus, already there, would not be offered again.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    QApplication::setActiveWindow(&window);
#pragma GCC diagnostic pop
}

MotifHints MotifHintsOf(const Toolkit::WindowSettings& settings)
{
    MotifHints hints;
    hints.flags = HintsFunctions | HintsDecorations;
    // Gives 4 without a control box and 4 + 32 = 36 with one.
    hints.functions = FunctionMove | (settings.controlBox ? FunctionClose : 0);
    hints.decorations = DecorationBorder | DecorationTitle | (settings.controlBox ? DecorationMenu : 0);
    return hints;
}

void ApplyMotifHints(QWidget& window, const MotifHints& hints)
{
    // The offscreen platform may answer for X11 too, without a connection of its windows.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != QLatin1String("xcb") || x11 == nullptr || x11->connection() == nullptr)
        return;
    xcb_connection_t* connection = x11->connection();
    static constexpr char name[] = "_MOTIF_WM_HINTS";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
    if (atom == nullptr)
        return;
    // The order is the property's format: five 32-bit values, as the 32 and 5 in the call say.
    const std::uint32_t data[] = {hints.flags, hints.functions, hints.decorations, hints.inputMode, hints.status};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()), atom->atom,
                        atom->atom, 32, 5, data);
    // The caller owns an xcb reply and releases it with free.
    std::free(atom);
    // Requests wait in xcb's buffer until they are flushed.
    xcb_flush(connection);
}

}  // namespace QtUi

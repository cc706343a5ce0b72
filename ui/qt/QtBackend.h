#pragma once
// The Qt 6 Widgets backend: the real program's toolkit. Make one after the QApplication.
//
// Toolkit services it provides:
//   [X] fixed-size windows: caption, border, control box without minimize and maximize buttons,
//       client area and place in twips, background colour, icon
//   [X] show (modeless), hide, unload; a close request runs the window's close handler
//   [X] push buttons with access keys, never default or cancel buttons; Enter or Space presses
//       the one that has the focus
//   [X] labels: border, colours, centred lines, auto-size, access keys that move the focus on
//   [X] text boxes: one line or several, both scroll bars without wrapping, locked, text colour
//   [X] the picture control (never shown), and the window icon, from kestrovane_resources
//   [X] message box styles 0, 48, 65 (QMessageBox), answers OK and Cancel; untitled boxes bear "Kestrovane"
//   [X] the open-file dialog (QFileDialog, the desktop's own where it offers one), reopened in
//       the folder of the file chosen last with its name filled in
//   [X] boxes and the dialog modal to, and centred over, the program's window that is open
//   [X] End; Click, Paint and close events; tasks after the current event
//   [X] the progress window of long work (QDialog, QProgressBar); the events let through during
//       the work with QCoreApplication::processEvents, input doing nothing (EventPolicy)
//   [X] a failure that escapes a handler: a QMessageBox, then End
//   [X] drawing: pen style solid and inside-solid, copy mode, pen width, twip, pixel and user
//       scales, boxes and pictures at their own size (QPainter)
//   [X] twips through the primary screen's logical resolution
//   [X] the system colours of the active title bar and its text, from the palette
//   [X] screen readers (AT-SPI): forms as frames, labels named by their captions, the control a
//       label names, pressable command labels, a status line's texts announced (QtAccessibility.h)
//   [X] an X11 window manager told of no minimize, maximize or resize (QtWindowPlace.h)
//   [ ] drawing outside a paint event
//
// The QApplication sets the C locale from the environment, so the engine formats numbers with
// the user's decimal separator.

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Backend.h"
#include "EventPolicy.h"
#include "QtLook.h"

class QWidget;

namespace QtUi {

class QtBackend final : public Toolkit::Backend, private Toolkit::EventPolicy::Host {
public:
    QtBackend();
    ~QtBackend() override;
    QtBackend(const QtBackend&) = delete;
    QtBackend& operator=(const QtBackend&) = delete;

    std::unique_ptr<Toolkit::Window> CreateWindow(const Toolkit::WindowSettings& settings) override;
    std::optional<std::string> ChooseFileToOpen(const Toolkit::OpenFileRequest& request) override;
    void End() override;
    Toolkit::EventPolicy& Events() override { return m_events; }
    std::unique_ptr<Toolkit::ProgressWindow> CreateProgressWindow() override;
    MsgBoxAnswer MsgBox(const std::string& prompt, MsgBoxStyle style, const std::string& title) override;

    // For the windows and controls of this backend.
    // Runs an input event's handler, or a paint's, by the rules of EventPolicy; whether it ran.
    bool Dispatch(const std::function<void()>& handler);
    bool DispatchPaint(const std::function<void()>& handler);
    const QPixmap& Picture(Toolkit::PictureId picture);
    const QtLook::ScreenUnits& Units() const { return m_units; }
    bool Ended() const { return m_events.Ended(); }
    // The program's window that is shown, for a box or a dialog to belong to; null if none.
    static QWidget* ModalOwner();

private:
    // Toolkit::EventPolicy::Host
    void WakeForTasks() override;
    void ShowFailure(const std::string& what) override;
    void DeliverWaitingEvents() override;
    void DeliverEventsFor(std::chrono::milliseconds most) override;
    void EndProgram() override { End(); }

    QtLook::ScreenUnits m_units;
    std::map<Toolkit::PictureId, QPixmap> m_pictures;
    Toolkit::EventPolicy m_events{*this};
    std::string m_lastChosenFile;  // the host path the open-file dialog gave last
    QPointer<QWidget> m_firstWindow;  // the main window, whose dialogs the later windows are
    // The receiver of the queued call that runs the pending tasks; it goes with the backend.
    std::unique_ptr<QObject> m_taskReceiver;
    // Centres the open-file dialog over its owner as it is shown.
    std::unique_ptr<QObject> m_centring;
};

// The icon file of a picture, as a Qt resource path.
QString PicturePath(Toolkit::PictureId picture);

}  // namespace QtUi

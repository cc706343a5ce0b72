#pragma once
// Helpers for the tests of the Qt backend on the offscreen platform: the QApplication (made
// when the tests start, not when they are listed), windows and controls by objectName, and the
// answering of a modal box from inside its own event loop.

#include <QWidget>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

class QDialog;
class QMessageBox;
class QTimer;

// How a failed check shows a text: QString lies in the global namespace, so its printer does too.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace QtTestSupport {

// The visible or hidden top-level widget of that objectName, or null.
QWidget* TopLevel(const char* name);

template <class T>
T* Child(QWidget* window, const char* name)
{
    return window == nullptr ? nullptr : window->findChild<T*>(QString::fromLatin1(name));
}

// Arranges for `answer` to be called with the next modal message box once it is up. If none
// comes up within a few seconds, the test fails and whatever modal widget is up is closed.
void WhenBoxIsUp(std::function<void(QMessageBox&)> answer);
// The same for the next modal dialog of any kind: a box, the open-file dialog.
void WhenDialogIsUp(std::function<void(QDialog&)> answer);

// While it lives, every modal widget that comes up is noted by its title and closed at once (a
// box with Cancel answers Cancel). For checks that nothing comes up; give the event loop time.
class ModalWatch {
public:
    ModalWatch();
    ~ModalWatch();
    ModalWatch(const ModalWatch&) = delete;
    ModalWatch& operator=(const ModalWatch&) = delete;

    const std::vector<QString>& Seen() const { return m_seen; }

private:
    std::unique_ptr<QTimer> m_timer;
    std::vector<QString> m_seen;
};

// How far the centre of a dialog's frame lies from the centre of another window's frame.
QPoint CentreOffset(const QWidget& dialog, const QWidget& window);

}  // namespace QtTestSupport

#pragma once
// Helpers for the tests of the Qt backend on the offscreen platform: the QApplication (made
// when the tests start, not when they are listed), windows and controls by objectName, and the
// answering of a modal box from inside its own event loop.

#include <QWidget>
#include <functional>
#include <string>

class QMessageBox;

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

}  // namespace QtTestSupport

#include "QtTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>
#include <memory>

namespace QtTestSupport {

namespace {

class QtApplicationEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "kestrovane_ui_qt_tests";
        static char* argv[] = {name, nullptr};
        // A session bus address that names no bus: nothing here needs one, and without an
        // address Qt would autolaunch one (dbus-launch, where dbus-x11 is installed), whose
        // daemon outlives the tests.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/kestrovane-test-bus");
        m_application = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { m_application.reset(); }

private:
    std::unique_ptr<QApplication> m_application;
};

// GoogleTest takes ownership of the environment and deletes it.
const auto* const Registered = testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

constexpr int PollMilliseconds = 10;
// 500 retries 10 ms apart give about five seconds before failure.
constexpr int PollLimit = 500;

// answer takes the modal widget and says whether it was the kind it waits for.
void Poll(std::shared_ptr<std::function<bool(QWidget*)>> answer, int attempt)
{
    if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && (*answer)(modal))
        return;
    if (attempt >= PollLimit) {
        ADD_FAILURE() << "No modal dialog of the awaited kind came up";
        // Closing the leftover modal ends its event loop; otherwise the blocked test would hang.
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
        return;
    }
    QTimer::singleShot(PollMilliseconds, [answer, attempt] { Poll(answer, attempt + 1); });
}

template <class Dialog>
void WhenUp(std::function<void(Dialog&)> answer)
{
    auto shared = std::make_shared<std::function<bool(QWidget*)>>([answer = std::move(answer)](QWidget* modal) {
        auto* dialog = qobject_cast<Dialog*>(modal);
        // False keeps the polling going, so a modal of another type or one not yet shown does not
        // use up the answer.
        if (dialog == nullptr || !dialog->isVisible())
            return false;
        answer(*dialog);
        return true;
    });
    QTimer::singleShot(0, [shared] { Poll(shared, 0); });
}

}  // namespace

QWidget* TopLevel(const char* name)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String(name))
            return widget;
    }
    return nullptr;
}

void WhenBoxIsUp(std::function<void(QMessageBox&)> answer)
{
    WhenUp<QMessageBox>(std::move(answer));
}

void WhenDialogIsUp(std::function<void(QDialog&)> answer)
{
    WhenUp<QDialog>(std::move(answer));
}

ModalWatch::ModalWatch() : m_timer(std::make_unique<QTimer>())
{
    QObject::connect(m_timer.get(), &QTimer::timeout, [this] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible())
            return;
        // The title is read before closing, since a dialog may be deleted on close.
        m_seen.push_back(modal->windowTitle());
        modal->close();  // a box presses its escape button, a dialog is rejected
    });
    m_timer->start(PollMilliseconds);
}

// Defined here because unique_ptr needs the complete QTimer, which the header only
// forward-declares.
ModalWatch::~ModalWatch() = default;

QPoint CentreOffset(const QWidget& dialog, const QWidget& window)
{
    // Positive means right or below: centres (60,40) and (50,50) give (10,-10).
    return dialog.frameGeometry().center() - window.frameGeometry().center();
}

}  // namespace QtTestSupport

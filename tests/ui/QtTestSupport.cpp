#include "QtTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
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
        m_application = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { m_application.reset(); }

private:
    std::unique_ptr<QApplication> m_application;
};

const auto* const Registered = testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

constexpr int PollMilliseconds = 10;
constexpr int PollLimit = 500;

void Poll(std::shared_ptr<std::function<void(QMessageBox&)>> answer, int attempt)
{
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        (*answer)(*box);
        return;
    }
    if (attempt >= PollLimit) {
        ADD_FAILURE() << "No message box came up";
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
        return;
    }
    QTimer::singleShot(PollMilliseconds, [answer, attempt] { Poll(answer, attempt + 1); });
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
    auto shared = std::make_shared<std::function<void(QMessageBox&)>>(std::move(answer));
    QTimer::singleShot(0, [shared] { Poll(shared, 0); });
}

}  // namespace QtTestSupport

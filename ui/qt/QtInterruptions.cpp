#include "QtInterruptions.h"

#include <QCoreApplication>

namespace QtUi {

namespace {
// Often enough that an idle program ends at once, seldom enough to cost nothing.
constexpr int PollMilliseconds = 200;
}  // namespace

QtInterruptions::QtInterruptions()
{
    QObject::connect(&m_poll, &QTimer::timeout, [] {
        if (FileLayer::InterruptionRequested())
            QCoreApplication::exit(128 + FileLayer::InterruptingSignal());  // should the signal not end it
    });
    m_poll.start(PollMilliseconds);
}

}  // namespace QtUi

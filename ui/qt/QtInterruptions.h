#pragma once
// Ctrl-C and a request to terminate (SIGINT, SIGTERM, SIGHUP) end the windowed program as they
// end any other, but never in the middle of a split or a join: while this object lives they are
// only remembered (Interruption.h), the engine stops at its next piece and cleans up,
// and once the program is back in its event loop it leaves it; main then ends the program by
// the signal (FileLayer::EndByInterruption).

#include <QTimer>

#include "Interruption.h"

namespace QtUi {

class QtInterruptions {
public:
    QtInterruptions();

private:
    FileLayer::InterruptionGuard m_guard;
    QTimer m_poll;
};

}  // namespace QtUi

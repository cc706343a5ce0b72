#pragma once
// GoogleTest's own settings for the Windows build, found before its empty default of this name.
// The compiler's C++ library there has no std::mutex or std::condition_variable (see
// cmake/toolchains/i686-w64-mingw32.cmake), on which GoogleTest's Notification rests; everything
// else of its thread support is Windows' own. This Notification stands on the program's thread
// layer instead.

#include "Threads.h"

#define GTEST_HAS_NOTIFICATION_ 1

namespace testing::internal {

// Lets threads that wait for it go once the controller thread notifies them.
class Notification {
public:
    Notification() = default;
    Notification(const Notification&) = delete;
    Notification& operator=(const Notification&) = delete;

    void Notify()
    {
        const FileLayer::MutexLock lock(m_mutex);
        m_notified = true;
        m_changed.NotifyAll();
    }

    void WaitForNotification()
    {
        FileLayer::MutexLock lock(m_mutex);
        m_changed.Wait(lock, [this] { return m_notified; });
    }

private:
    FileLayer::Mutex m_mutex;
    FileLayer::Condition m_changed;
    bool m_notified = false;
};

}  // namespace testing::internal

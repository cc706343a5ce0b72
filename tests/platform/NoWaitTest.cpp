// The file calls never wait where the engine only looks at or holds a file, and never go on
// once a stop was asked for: a FIFO or a device in a file's place fails at once as no ordinary
// file; a call that a signal interrupts is made again (a storm of them too), unless Ctrl-C asked
// for a stop; and a write that the system takes in part is continued until the system says why
// it takes no more.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>

#include "FaultInjection.h"
#include "FileLayer.h"
#include "Interruption.h"
#include "TempDesktop.h"
#include "TestFiles.h"

using namespace FileLayer;

namespace {

class NoWait : public ::testing::Test {
protected:
    std::string Host(const std::string& name) const { return desktop.Root() + "/" + name; }
    std::string Windows(const std::string& name) const { return WindowsPath(Host(name)); }

    static HANDLE Open(const std::string& windowsPath, DWORD access, DWORD disposition)
    {
        return CreateFileA(windowsPath.c_str(), access, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    }

    TempDesktop desktop;
};

TEST_F(NoWait, AFifoOrADeviceInAFilesPlaceFailsAtOnceAsNoOrdinaryFile)
{
    ASSERT_EQ(mkfifo(Host("fifo").c_str(), 0644), 0);
    const struct {
        const char* what;
        std::string path;
    } places[] = {
        {"a FIFO without a writer or a reader", Windows("fifo")},
        {"a device", WindowsPath("/dev/null")},
    };
    const struct {
        const char* what;
        DWORD access;
        DWORD disposition;
    } opens[] = {
        {"read", GENERIC_READ, OPEN_EXISTING},
        {"held for a split", GENERIC_READ, OPEN_ALWAYS},
        {"read and written", GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING},
        {"written", GENERIC_WRITE, OPEN_EXISTING},
        {"created anew", GENERIC_READ | GENERIC_WRITE, CREATE_NEW},
    };
    for (const auto& place : places) {
        for (const auto& open : opens) {
            SCOPED_TRACE(std::string(place.what) + ", " + open.what);
            const auto start = std::chrono::steady_clock::now();
            EXPECT_EQ(Open(place.path, open.access, open.disposition), INVALID_HANDLE_VALUE);
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
            if (open.disposition != CREATE_NEW) {
                EXPECT_EQ(ErrorText(GetLastError()), "not an ordinary file");
            }
        }
    }
    EXPECT_FALSE(FileExists(Windows("fifo")));
}

TEST_F(NoWait, AWriteTakenInPartIsContinuedUntilTheSystemGivesItsReason)
{
    const Bytes content = PatternBytes(100000);
    {
        // Taken in part once: the rest follows, and the file is whole.
        HANDLE file = Open(Windows("once.bin"), GENERIC_READ | GENERIC_WRITE, CREATE_NEW);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        {
            ScopedIoFault fault(IoFault::WriteShort, 0, 1);
            EXPECT_NE(WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr), 0);
        }
        EXPECT_EQ(written, content.size());
        EXPECT_NE(CloseHandle(file), 0);
        EXPECT_EQ(ReadHostFile(Host("once.bin")), content);
    }
    // A disk that fills up: half goes, then the system's own words.
    HANDLE file = Open(Windows("full.bin"), GENERIC_READ | GENERIC_WRITE, CREATE_NEW);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    {
        ScopedIoFault fault(IoFault::DiskFillsUp);
        EXPECT_EQ(WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr), 0);
        EXPECT_EQ(ErrorText(GetLastError()), "No space left on device");
    }
    EXPECT_EQ(written, content.size() / 2);
    CloseHandle(file);
}

// Each call of the layer that the engine makes on an open file, or to delete one.
struct Call {
    const char* what;
    int callsBefore;  // of the interrupted kind (flock, read, write, fsync) before the one that matters
    std::function<bool(const std::string& folder)> run;  // true when it succeeded
};

const Call Calls[] = {
    {"ReadFile", 1,
     [](const std::string& folder) {
         HANDLE file = CreateFileA((folder + "\\a.bin").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
         unsigned char buffer[16];
         DWORD got = 0;
         const bool done = file != INVALID_HANDLE_VALUE && ReadFile(file, buffer, sizeof buffer, &got, nullptr) != 0
                           && got == sizeof buffer;
         CloseHandle(file);
         return done;
     }},
    {"WriteFile", 1,
     [](const std::string& folder) {
         HANDLE file = CreateFileA((folder + "\\a.bin").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
         DWORD put = 0;
         const bool done = file != INVALID_HANDLE_VALUE && WriteFile(file, "abcd", 4, &put, nullptr) != 0 && put == 4;
         CloseHandle(file);
         return done;
     }},
    {"FlushFileBuffers", 1,
     [](const std::string& folder) {
         HANDLE file = CreateFileA((folder + "\\a.bin").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
         const bool done = file != INVALID_HANDLE_VALUE && FlushFileBuffers(file) != 0;
         CloseHandle(file);
         return done;
     }},
    {"Kill (whether the file is held)", 0,
     [](const std::string& folder) {
         try {
             Kill(folder + "\\a.bin");
             return true;
         } catch (const RunTimeError&) {
             return false;
         }
     }},
};

TEST_F(NoWait, ACallThatSignalsInterruptIsMadeAgainEvenInAStorm)
{
    for (const Call& call : Calls) {
        SCOPED_TRACE(call.what);
        WriteHostFile(Host("a.bin"), PatternBytes(100));
        const std::string folder = WindowsPath(desktop.Root());
        // The open's lock is the first interrupted call: it too is made again.
        ScopedIoFault fault(IoFault::Interrupted, 0, 200);
        EXPECT_TRUE(call.run(folder));
    }
}

TEST_F(NoWait, ACallThatSignalsInterruptEndsOnceAStopWasAskedFor)
{
    for (const Call& call : Calls) {
        SCOPED_TRACE(call.what);
        WriteHostFile(Host("a.bin"), PatternBytes(100));
        const std::string folder = WindowsPath(desktop.Root());
        // In a child of its own: a stop, once asked for, stays for the rest of the process.
        const pid_t child = fork();
        if (child == 0) {
            const InterruptionGuard guard;
            raise(SIGINT);
            const ScopedIoFault fault(IoFault::Interrupted, call.callsBefore);
            const bool done = call.run(folder);
            const bool aborted = GetLastError() == ERROR_OPERATION_ABORTED || call.callsBefore == 0;
            _exit(!done && aborted && HostFileExists(desktop.Root() + "/a.bin") ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
}

}  // namespace

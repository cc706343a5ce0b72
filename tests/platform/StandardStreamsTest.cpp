// A program started with its standard input, output or error closed: the files the layer opens
// never take those descriptors, so nothing the program prints ever lands in one of them.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "FileLayer.h"
#include "TempDesktop.h"
#include "TestFiles.h"

using namespace FileLayer;

namespace {

// What the child tells by its exit status.
enum ChildResult { AllHeld = 0, NotOpened = 10, StandardStreamTaken = 20, NotWritten = 30 };

bool StandardStreamsClosed()
{
    for (int fd = 0; fd <= 2; ++fd)
        if (fcntl(fd, F_GETFD) != -1)
            return false;
    return true;
}

// Runs in a child whose standard streams are closed, bounded by an alarm.
int OpenAndPrintWithoutStandardStreams(const std::string& folder)
{
    alarm(30);
    close(0);
    close(1);
    close(2);
    struct Opening {
        const char* name;
        DWORD access;
        DWORD disposition;
    };
    const Opening openings[] = {
        {"created.bin", GENERIC_READ | GENERIC_WRITE, CREATE_NEW},
        {"opened-always.bin", GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS},
        {"existing.bin", GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING},
        {"existing.bin", 0, OPEN_EXISTING},  // for its identity only
    };
    HANDLE handles[4];
    for (int i = 0; i < 4; ++i) {
        const std::string path = folder + "\\" + openings[i].name;
        handles[i] = CreateFileA(path.c_str(), openings[i].access, FILE_SHARE_READ, nullptr,
                                 openings[i].disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handles[i] == INVALID_HANDLE_VALUE)
            return NotOpened + i;
    }
    if (!StandardStreamsClosed())
        return StandardStreamTaken;
    // What the program prints while it holds them: lost, as it should be with the streams closed.
    [[maybe_unused]] const ssize_t out = write(STDOUT_FILENO, "printed\n", 8);
    [[maybe_unused]] const ssize_t err = write(STDERR_FILENO, "printed\n", 8);
    std::fputs("printed\n", stdout);
    std::fflush(stdout);
    DWORD written = 0;
    if (WriteFile(handles[0], "mine", 4, &written, nullptr) == 0 || WriteFile(handles[1], "mine", 4, &written, nullptr) == 0)
        return NotWritten;
    for (HANDLE handle : handles)
        CloseHandle(handle);
    return AllHeld;
}

TEST(StandardStreams, AFileTheLayerOpensNeverTakesAClosedStandardStreamsDescriptor)
{
    const TempDesktop desktop;
    const Bytes existing = PatternBytes(100);
    WriteHostFile(desktop.Root() + "/existing.bin", existing);
    const std::string folder = WindowsPath(desktop.Root());

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        _exit(OpenAndPrintWithoutStandardStreams(folder));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);  // the child's alarm bounds the wait
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), AllHeld);

    const Bytes mine = {'m', 'i', 'n', 'e'};
    EXPECT_TRUE(ReadHostFile(desktop.Root() + "/created.bin") == mine);
    EXPECT_TRUE(ReadHostFile(desktop.Root() + "/opened-always.bin") == mine);
    EXPECT_TRUE(ReadHostFile(desktop.Root() + "/existing.bin") == existing);
}

}  // namespace

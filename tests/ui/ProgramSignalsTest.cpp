// The windowed program and Ctrl-C or a request to terminate: it is not ended outright, but ends
// itself with 128 plus the signal's number, as shells expect, once any split or join under way
// has cleaned up.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

// The status the program ended itself with, or -1 when the signal ended it outright (and so
// could have cut a split short).
int ExitStatusAfter(int signal)
{
    const pid_t child = fork();
    if (child == 0) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        execl(KESTROVANE_PROGRAM, KESTROVANE_PROGRAM, static_cast<char*>(nullptr));
        _exit(127);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // up, with its window shown
    kill(child, signal);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ProgramSignals, CtrlCAndATerminationRequestEndTheProgramAsShellsExpect)
{
    EXPECT_EQ(ExitStatusAfter(SIGINT), 130);
    EXPECT_EQ(ExitStatusAfter(SIGTERM), 143);
}

}  // namespace

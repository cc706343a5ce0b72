// The answer to a question is read a byte at a time, and a stop ends the wait for it whenever
// the stop arrives: before the wait, at the very instant the wait begins, during it, or on
// another thread. Each case runs in a child process of its own, whose standard input is a pipe:
// a stop, once asked for, stays for the rest of the process.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <thread>

#include "FileLayer.h"
#include "Interruption.h"

using namespace FileLayer;

// The program's waits for input go through here (linked with --wrap=ppoll): armed, a Ctrl-C
// lands just as the wait is about to begin, after the stop was last looked at, and the wait
// must end by it, not by its own time running out.
std::atomic<bool> g_signalAtWait{false};
std::atomic<bool> g_waitMissedTheSignal{false};
extern "C" int __real_ppoll(struct pollfd* fds, nfds_t count, const struct timespec* timeout, const sigset_t* mask);
extern "C" int __wrap_ppoll(struct pollfd* fds, nfds_t count, const struct timespec* timeout, const sigset_t* mask)
{
    if (!g_signalAtWait.exchange(false))
        return __real_ppoll(fds, count, timeout, mask);
    raise(SIGINT);
    const int ready = __real_ppoll(fds, count, timeout, mask);
    g_waitMissedTheSignal = !(ready < 0 && errno == EINTR);
    return ready;
}

namespace {

// Runs the body in a child whose standard input is the read end of a pipe that holds what it is
// given from the start; the parent closes the pipe's write end when asked, then acts on the
// child and that end, and waits for the child at most ten seconds. True when the child's body
// returned true.
using Meanwhile = std::function<void(pid_t child, int input)>;
struct Child {
    std::function<bool()> body;
    std::string input;
    bool closeInput = false;
    Meanwhile meanwhile = [](pid_t, int) {};
};

bool RunInChild(const Child& c)
{
    int pipe[2];
    if (::pipe(pipe) != 0)
        return false;
    // In the pipe before the child starts: it is there whenever the child looks, and a child
    // that ends at once leaves no write to a pipe without a reader (SIGPIPE).
    if (!c.input.empty() && write(pipe[1], c.input.data(), c.input.size()) != static_cast<ssize_t>(c.input.size()))
        ADD_FAILURE() << "the input could not be written";
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipe[0], 0);
        close(pipe[0]);
        close(pipe[1]);
        const InterruptionGuard guard;
        _exit(c.body() ? 0 : 1);
    }
    close(pipe[0]);
    if (c.closeInput)
        close(pipe[1]);
    c.meanwhile(child, pipe[1]);
    int status = 0;
    pid_t ended = 0;
    for (int i = 0; i < 1000 && (ended = waitpid(child, &status, WNOHANG)) == 0; ++i)
        usleep(10000);
    if (ended == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        ADD_FAILURE() << "still waiting ten seconds on";
    }
    if (!c.closeInput)
        close(pipe[1]);
    return ended == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// What is left in standard input, read at once (the pipe's writer may still be open).
std::string LeftInInput()
{
    struct pollfd input {0, POLLIN, 0};
    char left[16] = {};
    if (poll(&input, 1, 0) != 1)
        return {};
    const ssize_t got = read(0, left, sizeof left);
    return got > 0 ? std::string(left, static_cast<std::size_t>(got)) : std::string();
}

TEST(AnswerInput, IsReadOneByteAtATimeLeavingTheNextAnswerInTheInput)
{
    EXPECT_TRUE(RunInChild({.body = [] {
                                std::string line;
                                char byte = 0;
                                while (ReadInputByte(byte) == InputRead::Byte && byte != '\n')
                                    line += byte;
                                return line == "ab" && LeftInInput() == "q\n";
                            },
                            .input = "ab\nq\n",
                            .closeInput = false}));
    EXPECT_TRUE(RunInChild({.body = [] {
                                char byte = 0;
                                return ReadInputByte(byte) == InputRead::Byte && byte == 'x'
                                    && ReadInputByte(byte) == InputRead::End;
                            },
                            .input = "x",
                            .closeInput = true,
                            .meanwhile = [](pid_t, int) {}}));
}

TEST(AnswerInput, AStopEndsTheWaitWheneverItArrives)
{
    const struct {
        const char* when;
        std::function<void()> before;  // in the child, before the wait
        Meanwhile meanwhile;
        std::string input;  // in the input all the while, and left there
    } cases[] = {
        {"before the wait, with an answer in the input", [] { raise(SIGINT); }, [](pid_t, int) {}, "y\n"},
        {"as the wait begins, after the stop was last looked at", [] { g_signalAtWait = true; }, [](pid_t, int) {}, ""},
        {"during the wait", [] {},
         [](pid_t child, int) {
             usleep(100000);
             kill(child, SIGTERM);
         },
         ""},
        {"on another thread, which leaves this one waiting",
         [] {
             std::thread([] {
                 usleep(100000);
                 raise(SIGINT);  // to this thread alone
             }).detach();
         },
         [](pid_t, int) {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(RunInChild({.body =
                                    [&] {
                                        c.before();
                                        char byte = 0;
                                        return ReadInputByte(byte) == InputRead::Interrupted && InterruptionRequested()
                                            && !g_waitMissedTheSignal && LeftInInput() == c.input;
                                    },
                                .input = c.input,
                                .closeInput = false,
                                .meanwhile = c.meanwhile}));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    }
}

// Any other signal (a window resized, a child ended) leaves the wait waiting for the answer.
TEST(AnswerInput, ASignalThatAsksNoStopLeavesTheWaitGoingOn)
{
    EXPECT_TRUE(RunInChild({.body =
                                [] {
                                    struct sigaction noted {};
                                    noted.sa_handler = [](int) {};
                                    sigaction(SIGUSR1, &noted, nullptr);
                                    char byte = 0;
                                    return ReadInputByte(byte) == InputRead::Byte && byte == 'z' && !InterruptionRequested();
                                },
                            .input = "",
                            .closeInput = false,
                            .meanwhile = [](pid_t child, int input) {
                                usleep(100000);
                                kill(child, SIGUSR1);
                                usleep(100000);
                                if (write(input, "z", 1) != 1)
                                    ADD_FAILURE() << "the answer could not be written";
                            }}));
}

}  // namespace

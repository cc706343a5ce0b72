// The windowed program and Ctrl-C, a request to terminate or a hang-up: it is never cut short in
// the middle of a split, but once any split under way has cleaned up (or, past the point where
// it can stop, finished), it ends by the signal itself, as shells expect.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "SignalledRun.h"
#include "TempDesktop.h"
#include "TestFiles.h"

namespace {

constexpr std::size_t Capacity = 1457644;

bool OnPath(const std::string& tool)
{
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// A session bus address that names no bus: the program then never autolaunches one (dbus-launch,
// where dbus-x11 is installed), whose daemon would leave the process group and outlive the test.
const char* const NoSessionBus = "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/kestrovane-test-bus";

// Waits up to `seconds` for the child, which leads a process group of its own, to end, and gives
// its status; then ends what is left of the group, with SIGKILL once the child has had its time.
// Nullopt when the child had to be killed.
std::optional<int> EndedWithin(pid_t child, int seconds)
{
    int status = 0;
    for (int tenths = 0; tenths < seconds * 10; ++tenths) {
        if (waitpid(child, &status, WNOHANG) == child) {
            kill(-child, SIGKILL);
            return status;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    kill(-child, SIGKILL);
    waitpid(child, &status, 0);
    return std::nullopt;
}

// An X server of the test's own, on the first free display.
class XServer {
public:
    XServer()
    {
        int numberPipe[2];
        if (pipe(numberPipe) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            close(numberPipe[0]);
            dup2(numberPipe[1], 3);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, 2);
            setpgid(0, 0);
            execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(numberPipe[1]);
        char number[16] = {};
        std::size_t got = 0;
        while (got + 1 < sizeof number) {
            const ssize_t n = read(numberPipe[0], number + got, 1);
            if (n <= 0 || number[got] == '\n')
                break;
            got += static_cast<std::size_t>(n);
        }
        close(numberPipe[0]);
        number[got] = '\0';
        if (got > 0)
            m_display = std::string(":") + number;
    }
    ~XServer()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            EndedWithin(m_pid, 5);
        }
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    const std::string& Display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

// As a user does from the keyboard: Enter on Split, Enter on its explanation, the file's path
// typed into the open-file dialog, and Enter.
std::string SplitKeys(const std::string& display, const std::string& file)
{
    return "export DISPLAY=" + display + "; . '" KESTROVANE_XDOTOOL_WAITS "'; "
           "AwaitWindow 'ZELDORAN FILE SPLITTER' 300 >/dev/null || exit 1; AwaitFocus 'ZELDORAN FILE SPLITTER'; sleep 1; "
           "xdotool key --clearmodifiers Return; AwaitFocus 'Splitter Instructions'; sleep 0.5; "
           "xdotool key --clearmodifiers Return; tries=0; "
           "while focused=$(xdotool getwindowfocus getwindowname 2>/dev/null); "
           "[ \"$focused\" = 'Splitter Instructions' ] || [ \"$focused\" = 'ZELDORAN FILE SPLITTER' ]; do "
           "tries=$((tries + 1)); [ $tries -gt 100 ] && exit 1; sleep 0.1; done; sleep 2; "
           "xdotool type --delay 30 '" + file + "'; xdotool key --clearmodifiers Return";
}

// The signal that ended the program, 0 when it ended itself (and so did not end as shells
// expect), -1 when it had not ended ten seconds after the signal.
int SignalThatEnded(int signal)
{
    const pid_t child = fork();
    if (child == 0) {
        setpgid(0, 0);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        putenv(const_cast<char*>(NoSessionBus));
        execl(KESTROVANE_PROGRAM, KESTROVANE_PROGRAM, static_cast<char*>(nullptr));
        _exit(127);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // up, with its window shown
    kill(child, signal);
    const std::optional<int> status = EndedWithin(child, 10);
    if (!status)
        return -1;
    return WIFSIGNALED(*status) ? WTERMSIG(*status) : 0;
}

TEST(ProgramSignals, AnIdleProgramEndsByTheSignal)
{
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        EXPECT_EQ(SignalThatEnded(signal), signal);
}

enum class Split { Cleaned, Finished };

TEST(ProgramSignals, ASplitUnderWayCleansUpOrFinishesThenTheProgramEndsByTheSignal)
{
    for (const char* tool : {"Xvfb", "xdotool"}) {
        if (!OnPath(tool))
            GTEST_SKIP() << tool << " is not installed";
    }
    const XServer server;
    ASSERT_FALSE(server.Display().empty());
    const TempDesktop folder;
    const std::string source = folder.Root() + "/report.doc";
    const Bytes content = PatternBytes(3 * Capacity + 5, 7);
    WriteHostFile(source, content);
    const std::string output = folder.OutputFolder() + "/report.doc";
    struct Case {
        SignalAt at;
        Split split;
    } const cases[] = {
        {{SIGINT, "open", "report.doc Disk 3"}, Split::Cleaned},
        {{SIGTERM, "open", "report.doc Disk 3"}, Split::Cleaned},
        {{SIGINT, "rename", "report.doc Disk 1"}, Split::Finished},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.signal) + " at " + c.at.pathEnd);
        std::filesystem::remove_all(folder.OutputFolder());
        int keys = -1;
        std::thread user([&] { keys = std::system(SplitKeys(server.Display(), source).c_str()); });
        const SignalledEnd end = RunSignalled({KESTROVANE_PROGRAM}, c.at, folder.Root(),
                                              {"DISPLAY=" + server.Display(), "XDG_CONFIG_HOME=" + folder.Root() + "/config", NoSessionBus},
                                              60);
        user.join();
        EXPECT_EQ(keys, 0);
        EXPECT_FALSE(end.timedOut);
        EXPECT_EQ(end.signal, c.at.signal) << end.err;
        EXPECT_TRUE(HostFileExists(output));
        Bytes joined;
        for (int disk = 1; disk <= 4; ++disk) {
            const std::string piece = output + " Disk " + std::to_string(disk);
            if (c.split == Split::Cleaned) {
                EXPECT_FALSE(HostFileExists(piece)) << disk;
            } else if (HostFileExists(piece)) {
                const Bytes bytes = ReadHostFile(piece);
                joined.insert(joined.end(), bytes.begin(), bytes.end());
            }
        }
        if (c.split == Split::Finished) {
            EXPECT_EQ(joined, content);
        }
    }
}

}  // namespace

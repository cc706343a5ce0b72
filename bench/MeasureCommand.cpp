// kestrovane-bench-measure: runs one command and reports what it cost.
//   kestrovane-bench-measure RESULT_FILE COMMAND [ARGUMENT...]
// Writes one line to RESULT_FILE: wall seconds, user seconds, system seconds, peak resident
// memory in KiB and the exit status, separated by spaces. The times and the peak come from
// wait4(2), so they include every process the command started and waited for (a shell's
// children too); the wall time is taken on the monotonic clock around fork and wait.
// Exits with the command's status (128 + signal number when a signal ended it), or 127 when the
// command could not be started.
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

constexpr int ExitUsage = 2;
constexpr int ExitNotStarted = 127;
constexpr int ExitSignalBase = 128;

double Seconds(const timeval& time)
{
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

double Seconds(const timespec& time)
{
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fputs("Usage: kestrovane-bench-measure RESULT_FILE COMMAND [ARGUMENT...]\n", stderr);
        return ExitUsage;
    }
    std::FILE* result = std::fopen(argv[1], "w");
    if (result == nullptr) {
        std::fprintf(stderr, "kestrovane-bench-measure: %s: %s\n", argv[1], std::strerror(errno));
        return ExitUsage;
    }

    timespec start {};
    clock_gettime(CLOCK_MONOTONIC, &start);
    const pid_t child = fork();
    if (child < 0) {
        std::fprintf(stderr, "kestrovane-bench-measure: fork: %s\n", std::strerror(errno));
        return ExitNotStarted;
    }
    if (child == 0) {
        execvp(argv[2], argv + 2);
        std::fprintf(stderr, "kestrovane-bench-measure: %s: %s\n", argv[2], std::strerror(errno));
        _exit(ExitNotStarted);
    }

    int status = 0;
    rusage usage {};
    pid_t waited;
    do {
        waited = wait4(child, &status, 0, &usage);
    } while (waited < 0 && errno == EINTR);
    timespec end {};
    clock_gettime(CLOCK_MONOTONIC, &end);
    if (waited < 0) {
        std::fprintf(stderr, "kestrovane-bench-measure: wait4: %s\n", std::strerror(errno));
        return ExitNotStarted;
    }

    const int exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : ExitSignalBase + WTERMSIG(status);
    std::fprintf(result, "%.6f %.6f %.6f %ld %d\n", Seconds(end) - Seconds(start), Seconds(usage.ru_utime),
                 Seconds(usage.ru_stime), usage.ru_maxrss, exitStatus);
    std::fclose(result);
    return exitStatus;
}

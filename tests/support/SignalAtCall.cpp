// A stand-in for a person who presses Ctrl-C at one exact moment: loaded into a program with
// LD_PRELOAD, it sends a signal to the program's process group (as a terminal sends Ctrl-C to
// its foreground job, a shell loop included) just before the first call that names a given file
// or prints a given text.
//
//   KESTROVANE_SIGNAL=2                     the signal's number
//   KESTROVANE_SIGNAL_AT="open: Disk 3"     the call (open or rename) and how its path ends;
//                                           for rename, the new name; for fwrite, a text
//                                           that what is written holds ("fwrite:Insert diskette 2",
//                                           a question as it is printed)
//   KESTROVANE_SIGNAL_SPARES=<group id>     the test's own process group, never signalled
//
// The program runs in a process group of its own. The call itself then goes on as usual.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <string.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::atomic<bool> g_sent{false};

bool EndsWith(const char* text, const char* end)
{
    const std::size_t textLength = strlen(text);
    const std::size_t endLength = strlen(end);
    return textLength >= endLength && strcmp(text + textLength - endLength, end) == 0;
}

bool Holds(const char* text, const char* part)
{
    return strstr(text, part) != nullptr;
}

// Sends the signal once, when the call and the path (or text) are the ones asked for.
void SignalIfDue(const char* call, const char* path, bool (*matches)(const char*, const char*) = EndsWith)
{
    const char* at = getenv("KESTROVANE_SIGNAL_AT");
    const char* number = getenv("KESTROVANE_SIGNAL");
    if (at == nullptr || number == nullptr || path == nullptr || g_sent)
        return;
    const char* colon = strchr(at, ':');
    if (colon == nullptr || strncmp(at, call, static_cast<std::size_t>(colon - at)) != 0
        || strlen(call) != static_cast<std::size_t>(colon - at) || !matches(path, colon + 1))
        return;
    const char* spared = getenv("KESTROVANE_SIGNAL_SPARES");
    if (spared == nullptr || getpgrp() == static_cast<pid_t>(atol(spared)))
        return;  // still in the group of the test that started it
    if (!g_sent.exchange(true))
        kill(0, atoi(number));
}

template <typename Function>
Function Next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...)
{
    mode_t mode = 0;
    if ((flags & O_CREAT) != 0) {
        va_list arguments;
        va_start(arguments, flags);
        mode = static_cast<mode_t>(va_arg(arguments, int));
        va_end(arguments);
    }
    SignalIfDue("open", path);
    static const auto real = Next<int (*)(const char*, int, ...)>("open");
    return real(path, flags, mode);
}

int rename(const char* from, const char* to)
{
    SignalIfDue("rename", to);
    static const auto real = Next<int (*)(const char*, const char*)>("rename");
    return real(from, to);
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags)
{
    SignalIfDue("rename", to);
    static const auto real = Next<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    return real(fromFolder, from, toFolder, to, flags);
}

// What the program prints through stdio; the text is looked at only while a signal is due.
size_t fwrite(const void* data, size_t size, size_t count, FILE* stream)
{
    if (!g_sent && getenv("KESTROVANE_SIGNAL_AT") != nullptr && strncmp(getenv("KESTROVANE_SIGNAL_AT"), "fwrite:", 7) == 0) {
        const std::string text(static_cast<const char*>(data), size * count);
        SignalIfDue("fwrite", text.c_str(), Holds);
    }
    static const auto real = Next<size_t (*)(const void*, size_t, size_t, FILE*)>("fwrite");
    return real(data, size, count, stream);
}

}  // extern "C"

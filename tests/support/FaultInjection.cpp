/*
 * Stands between the program and the C library's file calls, so that a test can make them fail,
 * run an action inside them or list those that succeeded. With the linker's --wrap option a call
 * to read lands in __wrap_read, while __real_read reaches the library's own. A wrapper asks
 * Strikes whether the armed fault hits this call, and otherwise makes the real call; some run the
 * hook before that or record the success after it. The guard objects hold nothing themselves: they
 * set and clear globals shared by the whole process, so a second guard of one kind would overwrite
 * the first.
 */
#include "FaultInjection.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <sys/file.h>

extern "C" {
ssize_t __real_read(int fd, void* buffer, std::size_t count);
ssize_t __real_write(int fd, const void* buffer, std::size_t count);
int __real_fsync(int fd);
int __real_unlink(const char* name);
int __real_posix_fadvise(int fd, off_t offset, off_t length, int advice);
int __real_close(int fd);
int __real_rename(const char* from, const char* to);
int __real_renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags);
DIR* __real_fdopendir(int fd);
int __real_open(const char* name, int flags, ...);
int __real_flock(int fd, int operation);
int __real_fchmod(int fd, mode_t mode);
int __real_stat(const char* name, struct stat* status);
int __wrap_flock(int fd, int operation);
int __wrap_fchmod(int fd, mode_t mode);
int __wrap_stat(const char* name, struct stat* status);
ssize_t __wrap_read(int fd, void* buffer, std::size_t count);
ssize_t __wrap_write(int fd, const void* buffer, std::size_t count);
int __wrap_fsync(int fd);
int __wrap_unlink(const char* name);
int __wrap_posix_fadvise(int fd, off_t offset, off_t length, int advice);
int __wrap_close(int fd);
int __wrap_rename(const char* from, const char* to);
int __wrap_renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags);
DIR* __wrap_fdopendir(int fd);
int __wrap_open(const char* name, int flags, ...);
}

namespace {

// The engine flushes and closes files on threads of its own, so the calls are counted under a lock.
std::atomic<IoFault> g_fault = IoFault::None;
int g_skip = 0;
int g_strikesLeft = -1;  // -1: every call after the skipped ones
std::string g_pathEnding;  // for calls given a path: only where it ends so (empty: any)
std::mutex g_skipMutex;
std::atomic<bool> g_diskFull = false;  // after a short write: the disk is full

// What a descriptor must be for a fault or a hook to apply. FileOpenForWriting is a narrower
// OrdinaryFile; Anything also serves the calls that pass -1 for want of a descriptor.
enum class Target { OrdinaryFile, FileOpenForWriting, Folder, Anything };

// Asks through fstat, which is not wrapped here, so the question itself can neither strike a fault
// nor lead back into __wrap_stat.
bool IsTarget(int fd, Target target)
{
    // Has to come first: a descriptor of -1 would be turned down by the next test.
    if (target == Target::Anything)
        return true;
    struct stat status {};
    if (fd <= 2 || fstat(fd, &status) != 0)
        return false;
    if (target == Target::Folder)
        return S_ISDIR(status.st_mode);
    if (!S_ISREG(status.st_mode))
        return false;
    // The access mode is a field, not a set of flags, so it is masked out and compared; O_WRONLY
    // and O_RDWR both count as writing.
    return target == Target::OrdinaryFile || (fcntl(fd, F_GETFL) & O_ACCMODE) != O_RDONLY;
}

// Decides whether this call is hit, and counts it. With skip 2 and strikes 1, the first two
// matching calls lower g_skip to 0, the third strikes and lowers g_strikesLeft to 0, and the
// fourth passes.
bool Strikes(int fd, Target target, IoFault first, IoFault second = IoFault::None, const char* path = nullptr)
{
    // Tested before any counting, so a call of another kind uses up neither a skip nor a strike.
    // That is what lets one wrapper ask several times in a row about different faults.
    if (g_fault == IoFault::None || (g_fault != first && g_fault != second) || !IsTarget(fd, target))
        return false;
    const std::lock_guard lock(g_skipMutex);
    if (path != nullptr && !g_pathEnding.empty()) {
        const std::string_view named = path;
        // Plain text is compared, not whole components: the ending "b.txt" also matches
        // "/x/ab.txt". A path that does not match leaves the counters alone.
        if (named.size() < g_pathEnding.size() || named.substr(named.size() - g_pathEnding.size()) != g_pathEnding)
            return false;
    }
    if (g_skip > 0) {
        --g_skip;
        return false;
    }
    if (g_strikesLeft == 0)
        return false;
    // EveryCallAfter (-1) passes both tests unchanged and so never runs out.
    if (g_strikesLeft > 0)
        --g_strikesLeft;
    return true;
}

// The hook: one action, run once at its point.
std::mutex g_hookMutex;
std::atomic<bool> g_hookArmed = false;
IoPoint g_hookPoint = IoPoint::Rename;
int g_hookSkip = 0;
std::function<void()> g_hookAction;

// Runs the armed action if this call is at its point and the skips are used up. The armed flag is
// read first without the lock, which keeps calls cheap while no hook is set.
void RunHook(IoPoint point, int fd = -1)
{
    if (!g_hookArmed || (point == IoPoint::LockForWriting && !IsTarget(fd, Target::FileOpenForWriting))
        || (point == IoPoint::FlushFile && !IsTarget(fd, Target::OrdinaryFile)))
        return;
    std::function<void()> action;
    {
        const std::lock_guard lock(g_hookMutex);
        // Looked at again under the lock, since another thread may have taken the action after the
        // first look.
        if (!g_hookArmed || g_hookPoint != point)
            return;
        if (g_hookSkip > 0) {
            --g_hookSkip;
            return;
        }
        // Taken out and disarmed before it runs, so that a rename made by the action does not
        // start it again.
        action = std::move(g_hookAction);
        g_hookArmed = false;
    }
    action();  // outside the lock: it may well make such calls itself
}

// The record: on while a ScopedIoRecord lives.
std::atomic<bool> g_recording = false;
std::mutex g_recordMutex;
std::vector<IoEvent> g_events;

std::string LastComponent(std::string_view path)
{
    // "/tmp/a/b.txt" gives "b.txt"; a path without a slash is kept whole, and one that ends in a
    // slash gives an empty name.
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string NameOfDescriptor(int fd)
{
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    char target[PATH_MAX];
    // readlink writes no terminating zero, so the length it returns has to bound the name.
    const ssize_t length = readlink(link.c_str(), target, sizeof target);
    return length <= 0 ? "" : LastComponent(std::string_view(target, static_cast<std::size_t>(length)));
}

void Record(IoEvent event)
{
    const std::lock_guard lock(g_recordMutex);
    // Only neighbouring events are merged: writes to a, a, b, a leave three events. The event
    // carries the last component alone, so that is all that tells two files apart.
    if (event.call == IoCall::Write && !g_events.empty() && g_events.back().call == IoCall::Write
        && g_events.back().name == event.name)
        return;
    g_events.push_back(std::move(event));
}

void RecordOnDescriptor(IoCall call, int fd)
{
    if (g_recording)
        Record({call, NameOfDescriptor(fd)});
}

void RecordOnPath(IoCall call, const char* path, const char* from = nullptr, int flags = 0, unsigned mode = 0)
{
    if (g_recording)
        Record({call, LastComponent(path), from == nullptr ? "" : LastComponent(from), flags, mode});
}

}  // namespace

ScopedIoRecord::ScopedIoRecord()
{
    const std::lock_guard lock(g_recordMutex);
    // Events stay after a record ends and are dropped here, when the next one begins.
    g_events.clear();
    g_recording = true;
}

ScopedIoRecord::~ScopedIoRecord()
{
    g_recording = false;
}

// Returns a copy made under the lock, so calls still running on other threads cannot change the
// list while a test reads it.
std::vector<IoEvent> ScopedIoRecord::Events() const
{
    const std::lock_guard lock(g_recordMutex);
    return g_events;
}

ScopedIoHook::ScopedIoHook(IoPoint point, std::function<void()> action, int skip)
{
    const std::lock_guard lock(g_hookMutex);
    g_hookPoint = point;
    g_hookSkip = skip;
    g_hookAction = std::move(action);
    g_hookArmed = true;
}

// Drops an action that never ran. It does not wait for one already running on another thread, so
// whatever the action refers to must outlive that call.
ScopedIoHook::~ScopedIoHook()
{
    const std::lock_guard lock(g_hookMutex);
    g_hookArmed = false;
    g_hookAction = nullptr;
}

ScopedIoFault::ScopedIoFault(IoFault fault, int skip, int strikes, const char* pathEnding)
{
    {
        const std::lock_guard lock(g_skipMutex);
        g_skip = skip;
        g_strikesLeft = strikes;
        g_pathEnding = pathEnding == nullptr ? "" : pathEnding;
    }
    g_diskFull = false;
    // Set last: a thread that sees the new fault then finds its counters and path ending already
    // in place.
    g_fault = fault;
}

ScopedIoFault::~ScopedIoFault()
{
    // Enough to disarm, since Strikes returns before it looks at the counters that are left over.
    g_fault = IoFault::None;
}

ssize_t __wrap_read(int fd, void* buffer, std::size_t count)
{
    if (Strikes(fd, Target::OrdinaryFile, IoFault::Interrupted)) {
        errno = EINTR;
        return -1;
    }
    // A read of one byte is let through uncounted: half of it would be 0, which the caller would
    // take for the end of the file.
    if (count > 1 && Strikes(fd, Target::OrdinaryFile, IoFault::ReadInParts))
        return __real_read(fd, buffer, count / 2);
    // Both faults share one question, so a call is counted once, whichever is armed.
    if (Strikes(fd, Target::OrdinaryFile, IoFault::ReadFails, IoFault::ReadEndsEarly)) {
        if (g_fault == IoFault::ReadEndsEarly)
            return 0;
        errno = EIO;
        return -1;
    }
    return __real_read(fd, buffer, count);
}

ssize_t __wrap_write(int fd, const void* buffer, std::size_t count)
{
    if (Strikes(fd, Target::OrdinaryFile, IoFault::Interrupted, IoFault::WriteInterrupted)) {
        errno = EINTR;
        return -1;
    }
    // Comes before the counters, so that once the disk is full every later write fails whatever
    // strikes are left. With skip 1, the first write passes, the second writes half and the third
    // gets ENOSPC.
    if (g_fault == IoFault::DiskFillsUp && g_diskFull && IsTarget(fd, Target::OrdinaryFile)) {
        errno = ENOSPC;
        return -1;
    }
    // WriteShort sets g_diskFull too, but the test above heeds it only for DiskFillsUp. The half
    // is rounded down: 5 bytes asked for become 2.
    if (Strikes(fd, Target::OrdinaryFile, IoFault::WriteShort, IoFault::DiskFillsUp)) {
        g_diskFull = true;
        return __real_write(fd, buffer, count / 2);
    }
    if (Strikes(fd, Target::OrdinaryFile, IoFault::WriteFails)) {
        errno = ENOSPC;
        return -1;
    }
    const ssize_t written = __real_write(fd, buffer, count);
    if (written > 0 && g_recording && IsTarget(fd, Target::OrdinaryFile))
        RecordOnDescriptor(IoCall::Write, fd);
    return written;
}

int __wrap_fsync(int fd)
{
    RunHook(IoPoint::FlushFile, fd);
    if (Strikes(fd, Target::OrdinaryFile, IoFault::Interrupted)) {
        errno = EINTR;
        return -1;
    }
    // One fault is armed at a time, so only the question that names it can count this call.
    if (Strikes(fd, Target::OrdinaryFile, IoFault::FlushFails) || Strikes(fd, Target::Folder, IoFault::FolderFlushFails)) {
        errno = EIO;
        return -1;
    }
    const int synced = __real_fsync(fd);
    if (synced == 0 && g_recording)
        RecordOnDescriptor(IsTarget(fd, Target::Folder) ? IoCall::FlushFolder : IoCall::FlushFile, fd);
    return synced;
}

int __wrap_unlink(const char* name)
{
    const int unlinked = __real_unlink(name);
    if (unlinked == 0)
        RecordOnPath(IoCall::Unlink, name);
    return unlinked;
}

int __wrap_posix_fadvise(int fd, off_t offset, off_t length, int advice)
{
    const int advised = __real_posix_fadvise(fd, offset, length, advice);
    // posix_fadvise returns the error number itself instead of setting errno; 0 is success.
    if (advised == 0 && advice == POSIX_FADV_DONTNEED)
        RecordOnDescriptor(IoCall::DropFromCache, fd);
    return advised;
}

int __wrap_close(int fd)
{
    // Asked while the descriptor is still open, as its kind and access mode are read through it.
    if (Strikes(fd, Target::FileOpenForWriting, IoFault::CloseFails)) {
        __real_close(fd);  // the descriptor is gone, as after a real failed close
        errno = EIO;
        return -1;
    }
    return __real_close(fd);
}

int __wrap_rename(const char* from, const char* to)
{
    RunHook(IoPoint::Rename);
    if (Strikes(-1, Target::Anything, IoFault::RenameFails)) {
        errno = EIO;
        return -1;
    }
    const int renamed = __real_rename(from, to);
    if (renamed == 0)
        RecordOnPath(IoCall::Rename, to, from);
    return renamed;
}

int __wrap_renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags)
{
    RunHook(IoPoint::Rename);
    if (Strikes(-1, Target::Anything, IoFault::RenameFails)) {
        errno = EIO;
        return -1;
    }
    // The real calls make the file, so it does not show in the record. O_EXCL leaves a name that
    // already exists as it is, and the rename below then meets the taken name under the caller's
    // own flags.
    if (Strikes(-1, Target::Anything, IoFault::NameTakenAtRename)) {
        // Another program takes the name between the caller's check and its rename.
        const int taken = __real_open(to, O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (taken >= 0) {
            __real_write(taken, "taken", 5);
            __real_close(taken);
        }
    }
    const int renamed = __real_renameat2(fromFolder, from, toFolder, to, flags);
    if (renamed == 0)
        RecordOnPath(IoCall::Rename, to, from);
    return renamed;
}

DIR* __wrap_fdopendir(int fd)
{
    // The descriptor is left open, as when the real fdopendir fails, so the caller still has to
    // close it.
    if (Strikes(-1, Target::Anything, IoFault::ListingFails, IoFault::ListingFindsNoFolder)) {
        errno = g_fault == IoFault::ListingFails ? EIO : ENOENT;
        return nullptr;
    }
    return __real_fdopendir(fd);
}

int __wrap_open(const char* name, int flags, ...)
{
    mode_t mode = 0;
    // The third argument may be read only when the caller passed one, which O_CREAT requires;
    // otherwise the mode stays 0.
    if ((flags & O_CREAT) != 0) {
        va_list arguments;
        va_start(arguments, flags);
        mode = static_cast<mode_t>(va_arg(arguments, int));
        va_end(arguments);
    }
    if (Strikes(-1, Target::Anything, IoFault::OpenFails)) {
        errno = EMFILE;
        return -1;
    }
    if (Strikes(-1, Target::Anything, IoFault::OpenInterrupted)) {
        errno = EINTR;
        return -1;
    }
    const int fd = __real_open(name, flags, mode);
    if (fd >= 0)
        RecordOnPath((flags & O_CREAT) != 0 ? IoCall::Create : IoCall::Open, name, nullptr, flags, mode);
    return fd;
}

int __wrap_flock(int fd, int operation)
{
    // LOCK_EX with LOCK_NB counts as well; shared locks and unlocks do not reach the hook.
    if ((operation & LOCK_EX) != 0)
        RunHook(IoPoint::LockForWriting, fd);
    if (Strikes(fd, Target::OrdinaryFile, IoFault::Interrupted)) {
        errno = EINTR;
        return -1;
    }
    // The operation is not looked at here, so an unlock also uses up a skip or a strike.
    if (Strikes(fd, Target::FileOpenForWriting, IoFault::LockFails)) {
        errno = ENOLCK;
        return -1;
    }
    return __real_flock(fd, operation);
}

int __wrap_fchmod(int fd, mode_t mode)
{
    if (Strikes(fd, Target::Anything, IoFault::ModeChangeFails)) {
        errno = EIO;
        return -1;
    }
    return __real_fchmod(fd, mode);
}

int __wrap_stat(const char* name, struct stat* status)
{
    // The one wrapper that hands its path to Strikes, and so the one that pathEnding narrows.
    if (Strikes(-1, Target::Anything, IoFault::LookFails, IoFault::None, name)) {
        errno = EIO;
        return -1;
    }
    return __real_stat(name, status);
}

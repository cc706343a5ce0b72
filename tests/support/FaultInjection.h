#pragma once
// Faults in the host's file calls, armed by a test and disarmed by the guard's end. Reads,
// writes, flushes and closes strike only on ordinary files, never on standard input, output or
// error; opens and the folder calls strike on any name. And a record of the calls that change a
// folder or bring a change to the disk, in the order they were made.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

enum class IoFault {
    None,
    ReadFails,         // read returns -1 with EIO
    ReadEndsEarly,     // read returns 0, as at the end of the file
    WriteFails,        // write returns -1 with ENOSPC
    WriteShort,        // write writes half of what it was asked and says so
    DiskFillsUp,       // write writes half of what it was asked and says so; every write after
                       // it fails with ENOSPC, as on a disk that fills up
    FlushFails,        // fsync of a file returns -1 with EIO (the disk refused the data)
    CloseFails,        // close of a file open for writing closes it but returns -1 with EIO
    FolderFlushFails,  // fsync of a folder returns -1 with EIO
    RenameFails,       // rename and renameat2 return -1 with EIO
    ListingFails,      // fdopendir returns nullptr with EIO
    ListingFindsNoFolder,  // fdopendir returns nullptr with ENOENT
    OpenFails,         // open returns -1 with EMFILE (no descriptor left)
    LockFails,         // flock of a file open for writing returns -1 with ENOLCK
    NameTakenAtRename, // renameat2 finds its target made (holding "taken") just before it runs
    ReadInParts,       // read gives at most half of what it was asked, as a pipe or a network file may
    WriteInterrupted,  // write returns -1 with EINTR, as when a signal arrives before it writes
    ModeChangeFails,   // fchmod returns -1 with EIO
    LookFails,         // stat returns -1 with EIO (see pathEnding below)
    Interrupted,       // read, write, fsync and flock of an ordinary file return -1
                       // with EINTR, as when a signal arrives during the call
    OpenInterrupted,   // open returns -1 with EINTR, as a FUSE file system's may on a signal
};

// Arms a fault that strikes on the (skip + 1)-th matching call and on every one after it, or on
// that many calls only. A call given a path (stat) matches only where the path ends in
// pathEnding, when one is given.
constexpr int EveryCallAfter = -1;
class ScopedIoFault {
public:
    ScopedIoFault(IoFault fault, int skip = 0, int strikes = EveryCallAfter, const char* pathEnding = nullptr);
    ~ScopedIoFault();
    ScopedIoFault(const ScopedIoFault&) = delete;
    ScopedIoFault& operator=(const ScopedIoFault&) = delete;
};

// Where an action can be run inside a host call, just before the call itself does anything: a
// way to hold one run at the critical instant while another one acts.
enum class IoPoint {
    Rename,         // rename or renameat2
    LockForWriting, // flock of a file open for writing (a file just created, or held to be replaced)
    FlushFile,      // fsync of an ordinary file (a piece or a join's content, flushed behind the copy)
};

// Runs the action once, inside the (skip + 1)-th call at that point (on whichever thread makes it).
class ScopedIoHook {
public:
    ScopedIoHook(IoPoint point, std::function<void()> action, int skip = 0);
    ~ScopedIoHook();
    ScopedIoHook(const ScopedIoHook&) = delete;
    ScopedIoHook& operator=(const ScopedIoHook&) = delete;
};

// One call that succeeded, as the record holds it. Names are last components: of the path given,
// or for a call on a descriptor, of the name the file has at that moment.
enum class IoCall {
    Create,         // open with O_CREAT
    Open,           // open of what a name holds (flags tells how), a folder included
    Write,          // writes to an ordinary file: a run of them on one file is one event
    Unlink,
    Rename,         // rename or renameat2; from is the old name
    FlushFile,      // fsync of an ordinary file
    FlushFolder,    // fsync of a folder
    DropFromCache,  // posix_fadvise(POSIX_FADV_DONTNEED)
};
struct IoEvent {
    IoCall call;
    std::string name;
    std::string from = {};
    int flags = 0;  // of an open
    unsigned mode = 0;  // of a create: the mode asked for, before the umask
};

// Records the calls of every thread from its start to its end.
class ScopedIoRecord {
public:
    ScopedIoRecord();
    ~ScopedIoRecord();
    ScopedIoRecord(const ScopedIoRecord&) = delete;
    ScopedIoRecord& operator=(const ScopedIoRecord&) = delete;
    std::vector<IoEvent> Events() const;
};

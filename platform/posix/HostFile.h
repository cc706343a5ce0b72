#pragma once
// Small helpers shared by the POSIX file calls and run-time library: file handles are file
// descriptors, the Windows read-only attribute is a mode without any write bit, and a file
// that another handle holds is one whose exclusive lock cannot be taken.

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "FileLayer.h"

namespace FileLayer::Posix {

inline HANDLE HandleFromDescriptor(int fd)
{
    return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(fd));
}

inline int DescriptorFromHandle(HANDLE handle)
{
    return static_cast<int>(reinterpret_cast<std::intptr_t>(handle));
}

inline bool IsReadOnly(const struct stat& status)
{
    return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// The last error for an errno value: the Win32 code of the same meaning where the engine tells
// it apart, else the host's error marked as such.
DWORD ErrorCodeOf(int error);
// Sets what GetLastError() gives.
void SetLastErrorCode(DWORD error);

// Calls that fail set the last error from errno on their way out ...
inline BOOL FailedWithErrno()
{
    SetLastErrorCode(ErrorCodeOf(errno));
    return 0;
}
// ... or from a reason of their own, left in errno too.
inline BOOL Failed(int error)
{
    errno = error;
    return FailedWithErrno();
}

// After a call failed: whether it is to be made again, because a signal broke it off (EINTR)
// and no stop was asked for. Once a stop was asked for, the call fails instead, with errno EINTR
// (ERROR_OPERATION_ABORTED), so that Ctrl-C also ends a read, a write or an open that stalls.
bool RetryAfterSignal();

// open(2) as every open of this layer makes it: close-on-exec, made again when a signal breaks
// it off (unless a stop was asked for), and never on descriptor 0, 1 or 2. A process started
// with a standard stream closed would otherwise hold a file there, and whatever it prints would
// land in that file. -1, with errno set, on failure; a file this call created with O_EXCL and
// then cannot hand out is removed again.
int OpenHostName(const char* hostPath, int flags, mode_t mode = 0666);

// The one flush to the medium, for files and folders alike: fsync(2), ridden through signals as
// every call of this layer (on macOS F_FULLFSYNC, which also empties the drive's own cache, where
// the file system offers it). False, with errno set, when the medium refuses.
bool FlushToMedium(int fd);

// The flush of a folder, so that the names made and removed in it are on the disk. False, with
// errno set, when it cannot be done.
bool FlushHostFolder(const std::string& hostFolder);

enum class Holding { Free, Held, Unknown };

// Whether another handle, in this process or another, holds the file at hostPath. Unknown when
// the check itself cannot be made (the file cannot be opened, no descriptor is left, ...):
// callers about to delete or replace the file must then refuse.
Holding HoldingOf(const char* hostPath);

// What Kill refuses, checked without the delete: throws RunTimeError in Kill's words for a name
// that is not there, a folder, or an ordinary file that is read-only or held (or whose holding
// cannot be told). Gives the name's own status (not through a link).
struct stat KillableStatus(const std::string& path, const std::string& hostPath);

}  // namespace FileLayer::Posix

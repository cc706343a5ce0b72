// The Win32-style file calls on POSIX. Handles are file descriptors; a share mode that lets
// nobody else read or write is an exclusive flock(2), any other a shared one, both taken
// without waiting.
#include "FileLayer.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include "HostFile.h"
#include "PathText.h"

namespace FileLayer {

using Posix::DescriptorFromHandle;
using Posix::HandleFromDescriptor;

namespace {

// A write that reaches the file size limit (ulimit -f) would otherwise kill the program with
// SIGXFSZ before anyone could report it; ignored, the write fails with EFBIG instead.
void IgnoreFileSizeSignal()
{
    [[maybe_unused]] static const bool ignored = (std::signal(SIGXFSZ, SIG_IGN), true);
}

int AccessFlags(DWORD desiredAccess)
{
    const bool reads = (desiredAccess & GENERIC_READ) != 0;
    const bool writes = (desiredAccess & GENERIC_WRITE) != 0;
    if (!reads && !writes)
        return O_RDONLY | O_NONBLOCK;  // identity only: nothing is read through it
    return writes ? (reads ? O_RDWR : O_WRONLY) : O_RDONLY;
}

// Never waits: a FIFO without a writer, or a device that would block its open, returns at once
// (and is then refused as no ordinary file).
int OpenRetryingInterrupts(const char* hostPath, int flags, mode_t creationMode = 0666)
{
    return Posix::OpenHostName(hostPath, flags | O_NOCTTY | O_NONBLOCK, creationMode);
}

// Whether the name is a symbolic link whose target is not there.
bool IsLinkLeadingNowhere(const char* hostPath)
{
    struct stat status {};
    return lstat(hostPath, &status) == 0 && S_ISLNK(status.st_mode) && stat(hostPath, &status) != 0 && errno == ENOENT;
}

// Whether the host path names something right in the desktop folder, and that folder is not
// there: a folder made there then fails for want of the desktop, not of some folder.
bool IsInMissingDesktop(const std::string& hostPath)
{
    const std::string desktop = DesktopFolder();
    if (hostPath.size() <= desktop.size() + 1 || hostPath.compare(0, desktop.size(), desktop) != 0
        || hostPath[desktop.size()] != '/' || hostPath.find('/', desktop.size() + 1) != std::string::npos)
        return false;
    struct stat status {};
    return stat(desktop.c_str(), &status) != 0 || !S_ISDIR(status.st_mode);
}

// Why an open failed, as a last error: a FIFO without a reader refuses a write-only open with
// ENXIO, which is no ordinary file too; a link that leads nowhere, which OPEN_ALWAYS may neither
// open nor create through, is named as such.
DWORD OpenFailure(const char* hostPath)
{
    const int reason = errno;
    if (reason == ELOOP && IsLinkLeadingNowhere(hostPath))
        return ERROR_LINK_LEADS_NOWHERE;
    struct stat status {};
    if (reason != ENOENT && reason != EEXIST && stat(hostPath, &status) == 0 && !S_ISREG(status.st_mode)
        && !S_ISDIR(status.st_mode))
        return ERROR_NOT_ORDINARY_FILE;
    return Posix::ErrorCodeOf(reason);
}

// Opens as the disposition asks. A file is only ever created with O_EXCL, which refuses any
// name already taken, a symbolic link included (dangling or not): nothing is created through a
// link. An existing file is opened as the name leads to it, through links. created tells
// whether this open made the file, with creationMode (less the umask) as its mode.
int OpenHostFile(const char* hostPath, int accessFlags, DWORD creationDisposition, mode_t creationMode, bool& created)
{
    created = false;
    switch (creationDisposition) {
    case OPEN_EXISTING:
        return OpenRetryingInterrupts(hostPath, accessFlags);
    case CREATE_NEW: {
        const int fd = OpenRetryingInterrupts(hostPath, accessFlags | O_CREAT | O_EXCL, creationMode);
        created = fd >= 0;
        return fd;
    }
    case OPEN_ALWAYS:
        for (int attempt = 0; attempt < 3; ++attempt) {
            const int existing = OpenRetryingInterrupts(hostPath, accessFlags);
            if (existing >= 0 || errno != ENOENT)
                return existing;
            const int fd = OpenRetryingInterrupts(hostPath, accessFlags | O_CREAT | O_EXCL, creationMode);
            if (fd >= 0 || errno != EEXIST) {
                created = fd >= 0;
                return fd;
            }
            // Taken between the two opens, or a link that leads nowhere: look again.
        }
        errno = ELOOP;  // OpenFailure tells a link that leads nowhere from a name that kept changing
        return -1;
    default:
        errno = EINVAL;
        return -1;
    }
}

// Why Windows would refuse the open of this file, as a last error; 0 when it would not.
DWORD RefusalOf(int fd, DWORD desiredAccess, DWORD shareMode)
{
    struct stat status {};
    if (fstat(fd, &status) != 0)
        return Posix::ErrorCodeOf(errno);
    // This layer opens ordinary files only.
    if (S_ISDIR(status.st_mode))
        return Posix::ErrorCodeOf(EISDIR);
    if (!S_ISREG(status.st_mode))
        return ERROR_NOT_ORDINARY_FILE;
    if ((desiredAccess & (GENERIC_READ | GENERIC_WRITE)) == 0)
        return 0;  // an identity-only handle is refused by no holder
    if ((desiredAccess & GENERIC_WRITE) != 0 && Posix::IsReadOnly(status))
        return ERROR_ACCESS_DENIED;
    // Delete sharing means nothing to a lock: an open file can be renamed here in any case.
    const bool exclusive = (shareMode & (FILE_SHARE_READ | FILE_SHARE_WRITE)) == 0;
    const int lock = (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    int locked;
    do {
        locked = flock(fd, lock);
    } while (locked != 0 && Posix::RetryAfterSignal());
    if (locked == 0) {
        // An ordinary file: reads and writes wait for the disk as they always do.
        const int flags = fcntl(fd, F_GETFL);
        if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
            return Posix::ErrorCodeOf(errno);
        return 0;
    }
    return errno == EWOULDBLOCK ? ERROR_SHARING_VIOLATION : Posix::ErrorCodeOf(errno);
}

std::string HostPathOrEmpty(const char* windowsPath)
{
    if (windowsPath == nullptr)
        return "";
    try {
        return HostPathFromWindows(windowsPath);
    } catch (const RunTimeError&) {
        return "";
    }
}

std::string HostFolderOf(const std::string& hostPath)
{
    return std::string(FolderOf(hostPath, '/'));
}

}  // namespace

BOOL CreateDirectoryA(const char* pathName, void* /*securityAttributes*/)
{
    const std::string hostPath = HostPathOrEmpty(pathName);
    if (hostPath.empty())
        return Posix::Failed(EINVAL);
    if (mkdir(hostPath.c_str(), 0777) == 0)
        return 1;
    if (errno == ENOENT && IsInMissingDesktop(hostPath)) {
        Posix::SetLastErrorCode(ERROR_NO_DESKTOP_FOLDER);
        return 0;
    }
    if (errno != EEXIST)
        return Posix::FailedWithErrno();
    Posix::SetLastErrorCode(ERROR_ALREADY_EXISTS);  // as Windows tells a taken name here
    return 0;
}

// The mode a new file is made with: for the group and others, no more read and write bits than
// the template has; the owner, who made it and must be able to replace it, always reads and
// writes it (a read-only source still splits into pieces its user can remove).
bool CreationModeFor(HANDLE templateFile, mode_t& mode)
{
    mode = 0666;
    if (templateFile == nullptr)
        return true;
    struct stat status {};
    if (fstat(DescriptorFromHandle(templateFile), &status) != 0)
        return false;
    mode = S_IRUSR | S_IWUSR | (status.st_mode & (S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH));
    return true;
}

HANDLE CreateFileA(const char* fileName, DWORD desiredAccess, DWORD shareMode, void* /*securityAttributes*/,
                   DWORD creationDisposition, DWORD /*flagsAndAttributes*/, HANDLE templateFile)
{
    const std::string hostPath = HostPathOrEmpty(fileName);
    if (hostPath.empty()) {
        Posix::Failed(EINVAL);
        return INVALID_HANDLE_VALUE;
    }
    if ((desiredAccess & GENERIC_WRITE) != 0)
        IgnoreFileSizeSignal();

    mode_t creationMode = 0;
    if (!CreationModeFor(templateFile, creationMode)) {
        Posix::FailedWithErrno();
        return INVALID_HANDLE_VALUE;
    }
    bool created = false;
    const int fd = OpenHostFile(hostPath.c_str(), AccessFlags(desiredAccess), creationDisposition, creationMode, created);
    if (fd < 0) {
        Posix::SetLastErrorCode(OpenFailure(hostPath.c_str()));
        return INVALID_HANDLE_VALUE;
    }
    if (const DWORD refusal = RefusalOf(fd, desiredAccess, shareMode); refusal != 0) {
        // A file this call made and cannot hand out is taken away again: an empty file left
        // behind could pass for a piece or a name taken.
        if (created)
            unlink(hostPath.c_str());
        close(fd);
        Posix::SetLastErrorCode(refusal);
        return INVALID_HANDLE_VALUE;
    }
    return HandleFromDescriptor(fd);
}

BOOL ReadFile(HANDLE file, void* buffer, DWORD bytesToRead, DWORD* bytesRead, void* /*overlapped*/)
{
    // A file read on Windows returns everything asked for up to the end of the file, so the
    // short reads that POSIX allows are continued here.
    DWORD total = 0;
    auto* bytes = static_cast<unsigned char*>(buffer);
    while (total < bytesToRead) {
        const ssize_t got = read(DescriptorFromHandle(file), bytes + total, bytesToRead - total);
        if (got < 0 && Posix::RetryAfterSignal())
            continue;
        if (got < 0) {
            if (bytesRead != nullptr)
                *bytesRead = total;
            return Posix::FailedWithErrno();
        }
        if (got == 0)
            break;
        total += static_cast<DWORD>(got);
    }
    if (bytesRead != nullptr)
        *bytesRead = total;
    return 1;
}

BOOL WriteFile(HANDLE file, const void* buffer, DWORD bytesToWrite, DWORD* bytesWritten, void* /*overlapped*/)
{
    // A write that the system takes in part (a disk that fills up, a signal) is continued: the
    // next write then takes the rest, or fails with the system's reason (ENOSPC, EFBIG).
    DWORD total = 0;
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    while (total < bytesToWrite) {
        const ssize_t put = write(DescriptorFromHandle(file), bytes + total, bytesToWrite - total);
        if (put < 0 && Posix::RetryAfterSignal())
            continue;
        if (put < 0) {
            if (bytesWritten != nullptr)
                *bytesWritten = total;
            return Posix::FailedWithErrno();
        }
        if (put == 0)
            break;  // no progress and no reason: the caller sees the short count
        total += static_cast<DWORD>(put);
    }
    if (bytesWritten != nullptr)
        *bytesWritten = total;
    return 1;
}

BOOL FlushFileBuffers(HANDLE file)
{
    return Posix::FlushToMedium(DescriptorFromHandle(file)) ? 1 : Posix::FailedWithErrno();
}

BOOL CloseHandle(HANDLE file)
{
    if (file == INVALID_HANDLE_VALUE)
        return Posix::Failed(EBADF);
    // After a failed close(2) the descriptor is gone all the same (Linux); it is not retried.
    return close(DescriptorFromHandle(file)) == 0 ? 1 : Posix::FailedWithErrno();
}

BOOL GetFileInformationByHandle(HANDLE file, BY_HANDLE_FILE_INFORMATION* information)
{
    struct stat status {};
    if (information == nullptr)
        return Posix::Failed(EINVAL);
    if (fstat(DescriptorFromHandle(file), &status) != 0)
        return Posix::FailedWithErrno();
    const auto index = static_cast<std::uint64_t>(status.st_ino);
    information->dwVolumeSerialNumber = static_cast<DWORD>(status.st_dev ^ (static_cast<std::uint64_t>(status.st_dev) >> 32));
    information->nFileIndexHigh = static_cast<DWORD>(index >> 32);
    information->nFileIndexLow = static_cast<DWORD>(index);
    return 1;
}

BOOL MoveFileExA(const char* existingFileName, const char* newFileName, DWORD flags)
{
    const std::string from = HostPathOrEmpty(existingFileName);
    const std::string to = HostPathOrEmpty(newFileName);
    if (from.empty() || to.empty())
        return Posix::Failed(EINVAL);
    struct stat source {};
    if (lstat(from.c_str(), &source) != 0)
        return Posix::FailedWithErrno();
    if (S_ISDIR(source.st_mode))
        return Posix::Failed(EISDIR);
    struct stat target {};
    if (lstat(to.c_str(), &target) == 0) {
        if ((flags & MOVEFILE_REPLACE_EXISTING) == 0)
            return Posix::Failed(EEXIST);
        if (S_ISDIR(target.st_mode))
            return Posix::Failed(EISDIR);
        // Windows refuses to replace a read-only file or one that is open.
        if (S_ISREG(target.st_mode)) {
            if (Posix::IsReadOnly(target)) {
                Posix::SetLastErrorCode(ERROR_ACCESS_DENIED);
                return 0;
            }
            switch (Posix::HoldingOf(to.c_str())) {
            case Posix::Holding::Free:
                break;
            case Posix::Holding::Held:
                Posix::SetLastErrorCode(ERROR_SHARING_VIOLATION);
                return 0;
            case Posix::Holding::Unknown:
                return Posix::FailedWithErrno();
            }
        }
    } else if (errno != ENOENT) {
        return Posix::FailedWithErrno();
    }
    if ((flags & MOVEFILE_REPLACE_EXISTING) == 0) {
        // A file that another program makes under that name after the check above stays too.
        if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
            // A file system that cannot rename without replacing leaves only the check above.
            if (errno != EINVAL && errno != ENOSYS)
                return Posix::FailedWithErrno();
            if (rename(from.c_str(), to.c_str()) != 0)
                return Posix::FailedWithErrno();
        }
    } else if (rename(from.c_str(), to.c_str()) != 0) {
        return Posix::FailedWithErrno();
    }
    if ((flags & MOVEFILE_WRITE_THROUGH) != 0) {
        if (!Posix::FlushHostFolder(HostFolderOf(to)))
            return Posix::FailedWithErrno();
        if (HostFolderOf(from) != HostFolderOf(to) && !Posix::FlushHostFolder(HostFolderOf(from)))
            return Posix::FailedWithErrno();
    }
    return 1;
}

BOOL CopyAccessRights(HANDLE model, HANDLE newFile)
{
    struct stat status {};
    if (fstat(DescriptorFromHandle(model), &status) != 0)
        return Posix::FailedWithErrno();
    // The owner and group first (a change of owner clears the set-id bits, which the mode then
    // sets again). Only the superuser may give a file away, and only a member may give it a
    // group: where that is refused the new file stays the process's own, with the model's mode,
    // so it is never readable by more people than the model was.
    const int fd = DescriptorFromHandle(newFile);
    mode_t mode = status.st_mode & 07777;
    if (fchown(fd, status.st_uid, status.st_gid) != 0) {
        if (errno != EPERM)
            return Posix::FailedWithErrno();
        // The group's bits would speak for another group than the model's: they are dropped.
        if (fchown(fd, static_cast<uid_t>(-1), status.st_gid) != 0)
            mode &= ~static_cast<mode_t>(S_IRWXG | S_ISGID);
    }
    if (fchmod(fd, mode) != 0)
        return Posix::FailedWithErrno();
    return 1;
}

}  // namespace FileLayer

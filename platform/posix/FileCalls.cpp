// The Win32-style file calls on POSIX. Handles are file descriptors; share mode 0 is an
// exclusive flock(2), any other share mode a shared one, both taken without waiting.
#include "FileLayer.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "HostFile.h"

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

int OpenRetryingInterrupts(const char* hostPath, int flags)
{
    int fd;
    do {
        fd = open(hostPath, flags | O_CLOEXEC | O_NOCTTY, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Opens as the disposition asks. A file is only ever created with O_EXCL, which refuses any
// name already taken, a symbolic link included (dangling or not): nothing is created through a
// link. An existing file is opened as the name leads to it, through links.
int OpenHostFile(const char* hostPath, int accessFlags, DWORD creationDisposition)
{
    switch (creationDisposition) {
    case OPEN_EXISTING:
        return OpenRetryingInterrupts(hostPath, accessFlags);
    case CREATE_NEW:
        return OpenRetryingInterrupts(hostPath, accessFlags | O_CREAT | O_EXCL);
    case OPEN_ALWAYS:
        for (int attempt = 0; attempt < 3; ++attempt) {
            const int existing = OpenRetryingInterrupts(hostPath, accessFlags);
            if (existing >= 0 || errno != ENOENT)
                return existing;
            const int created = OpenRetryingInterrupts(hostPath, accessFlags | O_CREAT | O_EXCL);
            if (created >= 0 || errno != EEXIST)
                return created;
            // Taken between the two opens, or a dangling link: look again.
        }
        errno = ELOOP;
        return -1;
    default:
        errno = EINVAL;
        return -1;
    }
}

// Fails (with errno set) where Windows would refuse the open of an existing file.
bool Admissible(int fd, DWORD desiredAccess, DWORD shareMode)
{
    struct stat status {};
    if (fstat(fd, &status) != 0)
        return false;
    if (!S_ISREG(status.st_mode)) {
        errno = EISDIR;  // this layer opens ordinary files only
        return false;
    }
    if ((desiredAccess & (GENERIC_READ | GENERIC_WRITE)) == 0)
        return true;  // an identity-only handle is refused by no holder
    if ((desiredAccess & GENERIC_WRITE) != 0 && Posix::IsReadOnly(status)) {
        errno = EACCES;
        return false;
    }
    const int lock = (shareMode == 0 ? LOCK_EX : LOCK_SH) | LOCK_NB;
    int locked;
    do {
        locked = flock(fd, lock);
    } while (locked != 0 && errno == EINTR);
    return locked == 0;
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

std::string FolderOf(const std::string& hostPath)
{
    const std::size_t slash = hostPath.rfind('/');
    return slash == 0 ? "/" : hostPath.substr(0, slash);
}

bool FlushFolder(const std::string& hostFolder)
{
    const int fd = OpenRetryingInterrupts(hostFolder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    const bool flushed = fsync(fd) == 0;
    const int reason = errno;
    const bool closed = close(fd) == 0;
    if (!flushed)
        errno = reason;
    return flushed && closed;
}

}  // namespace

BOOL CreateDirectoryA(const char* pathName, void* /*securityAttributes*/)
{
    const std::string hostPath = HostPathOrEmpty(pathName);
    if (hostPath.empty()) {
        errno = EINVAL;
        return 0;
    }
    return mkdir(hostPath.c_str(), 0777) == 0 ? 1 : 0;
}

HANDLE CreateFileA(const char* fileName, DWORD desiredAccess, DWORD shareMode, void* /*securityAttributes*/,
                   DWORD creationDisposition, DWORD /*flagsAndAttributes*/, HANDLE /*templateFile*/)
{
    const std::string hostPath = HostPathOrEmpty(fileName);
    if (hostPath.empty()) {
        errno = EINVAL;
        return INVALID_HANDLE_VALUE;
    }
    if ((desiredAccess & GENERIC_WRITE) != 0)
        IgnoreFileSizeSignal();

    const int fd = OpenHostFile(hostPath.c_str(), AccessFlags(desiredAccess), creationDisposition);
    if (fd < 0)
        return INVALID_HANDLE_VALUE;
    if (!Admissible(fd, desiredAccess, shareMode)) {
        const int reason = errno;
        close(fd);
        errno = reason;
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
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            if (bytesRead != nullptr)
                *bytesRead = total;
            return 0;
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
    ssize_t put;
    do {
        put = write(DescriptorFromHandle(file), buffer, bytesToWrite);
    } while (put < 0 && errno == EINTR);
    if (bytesWritten != nullptr)
        *bytesWritten = put < 0 ? 0 : static_cast<DWORD>(put);
    return put < 0 ? 0 : 1;
}

BOOL FlushFileBuffers(HANDLE file)
{
    return fsync(DescriptorFromHandle(file)) == 0 ? 1 : 0;
}

BOOL CloseHandle(HANDLE file)
{
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    // After a failed close(2) the descriptor is gone all the same (Linux); it is not retried.
    return close(DescriptorFromHandle(file)) == 0 ? 1 : 0;
}

BOOL GetFileInformationByHandle(HANDLE file, BY_HANDLE_FILE_INFORMATION* information)
{
    struct stat status {};
    if (information == nullptr || fstat(DescriptorFromHandle(file), &status) != 0)
        return 0;
    const auto size = static_cast<std::uint64_t>(status.st_size);
    const auto index = static_cast<std::uint64_t>(status.st_ino);
    information->dwFileAttributes = Posix::IsReadOnly(status) ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL;
    information->dwVolumeSerialNumber = static_cast<DWORD>(status.st_dev ^ (static_cast<std::uint64_t>(status.st_dev) >> 32));
    information->nFileSizeHigh = static_cast<DWORD>(size >> 32);
    information->nFileSizeLow = static_cast<DWORD>(size);
    information->nNumberOfLinks = static_cast<DWORD>(status.st_nlink);
    information->nFileIndexHigh = static_cast<DWORD>(index >> 32);
    information->nFileIndexLow = static_cast<DWORD>(index);
    return 1;
}

BOOL MoveFileExA(const char* existingFileName, const char* newFileName, DWORD flags)
{
    const std::string from = HostPathOrEmpty(existingFileName);
    const std::string to = HostPathOrEmpty(newFileName);
    if (from.empty() || to.empty()) {
        errno = EINVAL;
        return 0;
    }
    struct stat source {};
    if (lstat(from.c_str(), &source) != 0)
        return 0;
    if (S_ISDIR(source.st_mode)) {
        errno = EISDIR;
        return 0;
    }
    struct stat target {};
    if (lstat(to.c_str(), &target) == 0) {
        if ((flags & MOVEFILE_REPLACE_EXISTING) == 0) {
            errno = EEXIST;
            return 0;
        }
        if (S_ISDIR(target.st_mode)) {
            errno = EISDIR;
            return 0;
        }
        // Windows refuses to replace a read-only file or one that is open.
        if (S_ISREG(target.st_mode)) {
            if (Posix::IsReadOnly(target)) {
                errno = EACCES;
                return 0;
            }
            if (Posix::HoldingOf(to.c_str()) != Posix::Holding::Free) {
                errno = EBUSY;
                return 0;
            }
        }
    } else if (errno != ENOENT) {
        return 0;
    }
    if (rename(from.c_str(), to.c_str()) != 0)
        return 0;
    if ((flags & MOVEFILE_WRITE_THROUGH) != 0) {
        if (!FlushFolder(FolderOf(to)))
            return 0;
        if (FolderOf(from) != FolderOf(to) && !FlushFolder(FolderOf(from)))
            return 0;
    }
    return 1;
}

}  // namespace FileLayer

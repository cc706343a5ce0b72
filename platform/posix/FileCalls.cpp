// The Win32-style file calls on POSIX. Handles are file descriptors; share mode 0 is an
// exclusive flock(2), any other share mode a shared one, both taken without waiting.
#include "FileLayer.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "HostFile.h"

namespace FileLayer {

using Posix::DescriptorFromHandle;
using Posix::HandleFromDescriptor;

namespace {

int OpenFlags(DWORD desiredAccess)
{
    const bool reads = (desiredAccess & GENERIC_READ) != 0;
    const bool writes = (desiredAccess & GENERIC_WRITE) != 0;
    const int access = writes ? (reads ? O_RDWR : O_WRONLY) : O_RDONLY;
    return access | O_CREAT | O_CLOEXEC;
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

}  // namespace

BOOL CreateDirectoryA(const char* pathName, void* /*securityAttributes*/)
{
    if (pathName == nullptr)
        return 0;
    try {
        return mkdir(HostPathFromWindows(pathName).c_str(), 0777) == 0 ? 1 : 0;
    } catch (const RunTimeError&) {
        errno = EINVAL;
        return 0;
    }
}

HANDLE CreateFileA(const char* fileName, DWORD desiredAccess, DWORD shareMode, void* /*securityAttributes*/,
                   DWORD creationDisposition, DWORD /*flagsAndAttributes*/, HANDLE /*templateFile*/)
{
    if (fileName == nullptr || creationDisposition != OPEN_ALWAYS) {
        errno = EINVAL;
        return INVALID_HANDLE_VALUE;
    }
    std::string hostPath;
    try {
        hostPath = HostPathFromWindows(fileName);
    } catch (const RunTimeError&) {
        errno = EINVAL;
        return INVALID_HANDLE_VALUE;
    }

    int fd;
    do {
        fd = open(hostPath.c_str(), OpenFlags(desiredAccess), 0666);
    } while (fd < 0 && errno == EINTR);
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
    return close(DescriptorFromHandle(file)) == 0 ? 1 : 0;
}

}  // namespace FileLayer

// The free space of a volume and a read that goes past the cache, for the diskette mode.
#include "FileLayer.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "HostFile.h"

namespace FileLayer {

VolumeSpace FreeSpace(const std::string& folderPath)
{
    const std::string hostPath = HostPathFromWindows(folderPath);
    struct statvfs status {};
    if (statvfs(hostPath.c_str(), &status) != 0) {
        const int error = errno;
        Posix::SetLastErrorCode(Posix::ErrorCodeOf(error));
        throw RunTimeError("FreeSpace", folderPath, ErrorText(GetLastError()), GetLastError());
    }
    const std::uint64_t unit = status.f_frsize != 0 ? status.f_frsize : status.f_bsize;
    if (status.f_blocks == 0)
        return {0, unit, false, 0};
    return {static_cast<std::uint64_t>(status.f_bavail) * unit, status.f_bsize != 0 ? status.f_bsize : unit, true,
            static_cast<std::uint64_t>(status.f_blocks) * unit};
}

BOOL ReadBackFromMedium(HANDLE file, const char* fileName, void* buffer, DWORD bytesToRead, DWORD* bytesRead)
{
    if (bytesRead != nullptr)
        *bytesRead = 0;
    std::string hostPath;
    try {
        hostPath = HostPathFromWindows(fileName);
    } catch (const RunTimeError&) {
        return Posix::Failed(EINVAL);
    }
    // Flushed, the written pages are clean: once dropped, the reads below fetch the bytes from
    // the medium itself. They go through a descriptor of their own, opened anew (and taking no
    // lock, so the holder's stays as it is), as a later reader's would: a file system that
    // writes a file only when it is closed then answers as it will for that reader.
    const int held = Posix::DescriptorFromHandle(file);
    if (!Posix::FlushToMedium(held))
        return Posix::FailedWithErrno();
    if (const int error = posix_fadvise(held, 0, 0, POSIX_FADV_DONTNEED); error != 0)
        return Posix::Failed(error);
    // Without waiting, as every open of the layer: a FIFO put in the file's place meanwhile
    // reads as no bytes, which no written file matches.
    const int fd = Posix::OpenHostName(hostPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return Posix::FailedWithErrno();
    BOOL result = 1;
    DWORD total = 0;
    auto* bytes = static_cast<unsigned char*>(buffer);
    while (total < bytesToRead) {
        const ssize_t got = read(fd, bytes + total, bytesToRead - total);
        if (got < 0 && Posix::RetryAfterSignal())  // unless a stop was asked for
            continue;
        if (got < 0) {
            result = Posix::FailedWithErrno();
            break;
        }
        if (got == 0)
            break;
        total += static_cast<DWORD>(got);
    }
    const int error = errno;
    close(fd);
    errno = error;
    if (bytesRead != nullptr)
        *bytesRead = total;
    return result;
}

}  // namespace FileLayer

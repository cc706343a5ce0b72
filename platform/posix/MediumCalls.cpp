// The free space of a volume and a read that goes past the cache, for the diskette mode.
#include "FileLayer.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>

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
    return {static_cast<std::uint64_t>(status.f_bavail) * unit, status.f_bsize != 0 ? status.f_bsize : unit};
}

BOOL ReadBackFromMedium(HANDLE file, const char* /*fileName*/, void* buffer, DWORD bytesToRead, DWORD* bytesRead)
{
    const int fd = Posix::DescriptorFromHandle(file);
    if (bytesRead != nullptr)
        *bytesRead = 0;
    // Written pages that are on the medium are clean, and dropping them makes the reads below
    // fetch the bytes from the medium itself.
    if (fdatasync(fd) != 0)
        return Posix::FailedWithErrno();
    if (const int error = posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED); error != 0)
        return Posix::Failed(error);
    DWORD total = 0;
    auto* bytes = static_cast<unsigned char*>(buffer);
    while (total < bytesToRead) {
        const ssize_t got = pread(fd, bytes + total, bytesToRead - total, static_cast<off_t>(total));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return Posix::FailedWithErrno();
        if (got == 0)
            break;
        total += static_cast<DWORD>(got);
    }
    if (bytesRead != nullptr)
        *bytesRead = total;
    return 1;
}

}  // namespace FileLayer

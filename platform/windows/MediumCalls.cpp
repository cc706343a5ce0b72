// The free space of a volume and a read back of a written file, for the diskette mode.
#include "FileLayer.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "SystemError.h"

namespace FileLayer {

namespace {

// Most volumes have clusters of 4 KiB; a 1.44 MB diskette has 512 bytes.
constexpr std::uint64_t UsualClusterBytes = 4096;

// "A:\" for "A:\..." and the path itself, with a trailing backslash, otherwise (a share).
std::wstring RootOf(const std::wstring& systemPath)
{
    if (systemPath.size() >= 2 && systemPath[1] == L':')
        return systemPath.substr(0, 2) + L"\\";
    return systemPath.empty() || systemPath.back() == L'\\' ? systemPath : systemPath + L"\\";
}

// Where no uncached handle can be had (a file system that refuses one): the holder's own
// handle reads the file again from its start, after the flush that put it on the medium.
BOOL ReadAgainThroughHandle(HANDLE file, void* buffer, DWORD bytesToRead, DWORD* bytesRead)
{
    if (::SetFilePointer(file, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER && ::GetLastError() != NO_ERROR)
        return 0;
    DWORD total = 0;
    auto* bytes = static_cast<unsigned char*>(buffer);
    while (total < bytesToRead) {
        ::DWORD got = 0;
        if (::ReadFile(file, bytes + total, bytesToRead - total, &got, nullptr) == 0)
            return 0;
        if (got == 0)
            break;
        total += got;
    }
    if (bytesRead != nullptr)
        *bytesRead = total;
    return 1;
}

}  // namespace

VolumeSpace FreeSpace(const std::string& folderPath)
{
    // A drive alone ("A:") is its root folder.
    const std::string folder = folderPath.size() == 2 && folderPath[1] == ':' ? folderPath + "\\" : folderPath;
    std::wstring systemPath;
    if (!Windows::MapForCall(folder.c_str(), systemPath))
        throw RunTimeError("FreeSpace", folderPath, Windows::SystemErrorText(::GetLastError()), ::GetLastError());
    ::ULARGE_INTEGER available{};
    ::ULARGE_INTEGER total{};
    // An empty drive answers ERROR_NOT_READY; the system's critical-error box is not wanted.
    const ::UINT earlierMode = ::SetErrorMode(SEM_FAILCRITICALERRORS);
    const BOOL found = ::GetDiskFreeSpaceExW(systemPath.c_str(), &available, &total, nullptr);
    const ::DWORD error = ::GetLastError();
    ::DWORD sectorsPerCluster = 0;
    ::DWORD bytesPerSector = 0;
    ::DWORD freeClusters = 0;
    ::DWORD clusters = 0;
    const BOOL clustersKnown = found != 0
        && ::GetDiskFreeSpaceW(RootOf(systemPath).c_str(), &sectorsPerCluster, &bytesPerSector, &freeClusters, &clusters);
    ::SetErrorMode(earlierMode);
    if (found == 0)
        throw RunTimeError("FreeSpace", folderPath, Windows::SystemErrorText(error), error);
    const std::uint64_t cluster = clustersKnown != 0 ? std::uint64_t{sectorsPerCluster} * bytesPerSector : 0;
    // A volume of no size at all (a FUSE file system under Wine that reports no blocks) does not
    // tell its room: only a write finds it full.
    if (total.QuadPart == 0)
        return {0, cluster != 0 ? cluster : UsualClusterBytes, false, 0};
    return {available.QuadPart, cluster != 0 ? cluster : UsualClusterBytes, true, total.QuadPart};
}

BOOL ReadBackFromMedium(HANDLE file, const char* fileName, void* buffer, DWORD bytesToRead, DWORD* bytesRead)
{
    if (bytesRead != nullptr)
        *bytesRead = 0;
    // What this handle wrote reaches the medium first. A handle that may only read has written
    // nothing, and the system refuses to flush it.
    if (!Windows::FlushToMedium(file) && ::GetLastError() != ERROR_ACCESS_DENIED)
        return 0;
    // A handle of its own that bypasses the cache: it reads in whole sectors into memory
    // aligned to them, so through a page-aligned buffer in steps of 64 KiB. The holder shares
    // reading with it (OpenFor::WritingTemporaryReadBack).
    std::wstring systemPath;
    ::HANDLE uncached = INVALID_HANDLE_VALUE;
    if (Windows::MapForCall(fileName, systemPath))
        uncached = ::CreateFileW(systemPath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_FLAG_NO_BUFFERING, nullptr);
    if (uncached == INVALID_HANDLE_VALUE)
        return ReadAgainThroughHandle(file, buffer, bytesToRead, bytesRead);
    constexpr ::DWORD Step = 64 * 1024;
    void* aligned = ::VirtualAlloc(nullptr, Step, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (aligned == nullptr) {
        const ::DWORD error = ::GetLastError();
        ::CloseHandle(uncached);
        ::SetLastError(error);
        return 0;
    }
    BOOL result = 1;
    DWORD total = 0;
    auto* bytes = static_cast<unsigned char*>(buffer);
    while (total < bytesToRead) {
        ::DWORD got = 0;
        if (::ReadFile(uncached, aligned, Step, &got, nullptr) == 0) {
            result = 0;
            break;
        }
        const DWORD taken = std::min<DWORD>(got, bytesToRead - total);
        std::memcpy(bytes + total, aligned, taken);
        total += taken;
        if (got < Step)
            break;  // the end of the file
    }
    const ::DWORD error = ::GetLastError();
    ::VirtualFree(aligned, 0, MEM_RELEASE);
    ::CloseHandle(uncached);
    ::SetLastError(error);
    if (bytesRead != nullptr)
        *bytesRead = total;
    return result;
}

}  // namespace FileLayer

// The folder listing on Windows: FindFirstFileA and FindNextFileA of kernel32, without "." and
// "..". The system matches "*" and "?" without regard to case, as it treats names.
#include "FileLayer.h"

#include <windows.h>

#include <cstring>

#include "SystemError.h"

namespace FileLayer {

namespace {

bool IsDotOrDotDot(const char* name)
{
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

void Convert(const ::WIN32_FIND_DATAA& system, WIN32_FIND_DATAA& ours)
{
    ours.dwFileAttributes = system.dwFileAttributes;
    ours.nFileSizeHigh = system.nFileSizeHigh;
    ours.nFileSizeLow = system.nFileSizeLow;
    std::memcpy(ours.cFileName, system.cFileName, sizeof ours.cFileName);
    ours.cFileName[sizeof ours.cFileName - 1] = '\0';
}

// Steps past "." and ".."; false at the end of the listing or on failure, with the last error set.
bool SkipDots(HANDLE findFile, ::WIN32_FIND_DATAA& system)
{
    while (IsDotOrDotDot(system.cFileName))
        if (::FindNextFileA(findFile, &system) == 0)
            return false;
    return true;
}

}  // namespace

HANDLE FindFirstFileA(const char* fileName, WIN32_FIND_DATAA* findData)
{
    std::string systemPath;
    if (findData == nullptr) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    if (!Windows::MapForCall(fileName, systemPath))
        return INVALID_HANDLE_VALUE;
    ::WIN32_FIND_DATAA system{};
    const HANDLE findFile = ::FindFirstFileA(systemPath.c_str(), &system);
    if (findFile == INVALID_HANDLE_VALUE)
        return INVALID_HANDLE_VALUE;
    if (!SkipDots(findFile, system)) {
        const ::DWORD error = ::GetLastError();
        ::FindClose(findFile);
        ::SetLastError(error == ERROR_NO_MORE_FILES ? ERROR_FILE_NOT_FOUND : error);
        return INVALID_HANDLE_VALUE;
    }
    Convert(system, *findData);
    return findFile;
}

BOOL FindNextFileA(HANDLE findFile, WIN32_FIND_DATAA* findData)
{
    if (findData == nullptr) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    ::WIN32_FIND_DATAA system{};
    if (::FindNextFileA(findFile, &system) == 0 || !SkipDots(findFile, system))
        return 0;
    Convert(system, *findData);
    return 1;
}

BOOL FindClose(HANDLE findFile)
{
    return ::FindClose(findFile) != 0 ? 1 : 0;
}

}  // namespace FileLayer

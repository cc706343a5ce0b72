// The folder listing on Windows: FindFirstFileW and FindNextFileW of kernel32, without "." and
// "..", each name given in UTF-8. The system matches "*" and "?" without regard to case, as it
// treats names.
#include "FileLayer.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <cwchar>

#include "SystemError.h"
#include "WideNames.h"

namespace FileLayer {

namespace {

// A name of MAX_PATH - 1 UTF-16 units takes at most three bytes a unit in UTF-8.
static_assert(sizeof(FileLayer::WIN32_FIND_DATAA::cFileName) >= 3 * (sizeof(::WIN32_FIND_DATAW::cFileName) / 2 - 1) + 1);

bool IsDotOrDotDot(const wchar_t* name)
{
    return std::wcscmp(name, L".") == 0 || std::wcscmp(name, L"..") == 0;
}

void Convert(const ::WIN32_FIND_DATAW& system, WIN32_FIND_DATAA& ours)
{
    ours.dwFileAttributes = system.dwFileAttributes;
    ours.nFileSizeHigh = system.nFileSizeHigh;
    ours.nFileSizeLow = system.nFileSizeLow;
    const std::string name = Windows::Utf8FromWide(system.cFileName);
    const std::size_t length = std::min(name.size(), sizeof ours.cFileName - 1);
    std::memcpy(ours.cFileName, name.data(), length);
    ours.cFileName[length] = '\0';
}

// Steps past "." and ".."; false at the end of the listing or on failure, with the last error set.
bool SkipDots(HANDLE findFile, ::WIN32_FIND_DATAW& system)
{
    while (IsDotOrDotDot(system.cFileName))
        if (::FindNextFileW(findFile, &system) == 0)
            return false;
    return true;
}

}  // namespace

HANDLE FindFirstFileA(const char* fileName, WIN32_FIND_DATAA* findData)
{
    std::wstring systemPath;
    if (findData == nullptr) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    if (!Windows::MapForCall(fileName, systemPath))
        return INVALID_HANDLE_VALUE;
    ::WIN32_FIND_DATAW system{};
    const HANDLE findFile = ::FindFirstFileW(systemPath.c_str(), &system);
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
    ::WIN32_FIND_DATAW system{};
    if (::FindNextFileW(findFile, &system) == 0 || !SkipDots(findFile, system))
        return 0;
    Convert(system, *findData);
    return 1;
}

BOOL FindClose(HANDLE findFile)
{
    return ::FindClose(findFile) != 0 ? 1 : 0;
}

}  // namespace FileLayer

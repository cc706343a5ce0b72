// The run-time library's file length, existence test and delete on Windows, each raising
// RunTimeError with the system's own text where the original raises a run-time error.
#include "FileLayer.h"

#include <windows.h>

#include "SystemError.h"
#include "WideNames.h"

namespace FileLayer {

namespace {

[[noreturn]] void Fail(std::string_view operation, const std::string& path, ::DWORD error)
{
    throw RunTimeError(operation, path, Windows::SystemErrorText(error));
}

// The system's name for a path of the engine's.
std::wstring SystemPath(std::string_view operation, const std::string& path)
{
    return Windows::SystemPathOrThrow(operation, HostPathFromWindows(path));
}

// What the system says of a name; false (with the last error set) when it cannot say.
bool Attributes(const std::wstring& systemPath, ::WIN32_FILE_ATTRIBUTE_DATA& data)
{
    return ::GetFileAttributesExW(systemPath.c_str(), GetFileExInfoStandard, &data) != 0;
}

constexpr ::DWORD NotAnOrdinaryFile = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE;

}  // namespace

std::int64_t FileLen(const std::string& path)
{
    const std::wstring systemPath = SystemPath("FileLen", path);
    ::WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!Attributes(systemPath, data))
        Fail("FileLen", path, ::GetLastError());
    if ((data.dwFileAttributes & NotAnOrdinaryFile) != 0)
        throw RunTimeError("FileLen", path, "not an ordinary file");
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
}

bool FileExists(const std::string& path)
{
    const std::wstring systemPath = SystemPath("FileExists", path);
    ::WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!Attributes(systemPath, data)) {
        const ::DWORD error = ::GetLastError();
        // Not there: no such name, no such folder, or a file where a folder was named. A name
        // too long for the system is no answer, and says so.
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_DIRECTORY)
            return false;
        Fail("FileExists", path, error);
    }
    // The run-time library's existence test passes over hidden and system files.
    return (data.dwFileAttributes & (NotAnOrdinaryFile | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) == 0;
}

void Kill(const std::string& path)
{
    const std::wstring systemPath = SystemPath("Kill", path);
    ::WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!Attributes(systemPath, data))
        Fail("Kill", path, ::GetLastError());
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        throw RunTimeError("Kill", path, "a folder, not a file");
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0)
        throw RunTimeError("Kill", path, "the file is read-only");
    // The system refuses to delete a file another handle holds without delete sharing.
    if (::DeleteFileW(systemPath.c_str()) == 0)
        Fail("Kill", path, ::GetLastError());
}

void FlushFolder(const std::string& folderPath)
{
    // NTFS writes the changes of a folder to its log in the order they are made, and the one
    // change whose moment matters, a replace, is made write-through; the path is still checked.
    HostPathFromWindows(folderPath);
}

}  // namespace FileLayer

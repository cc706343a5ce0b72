// The checks before harm on Windows: Kill's refusals without the delete and the volume's longest
// name, with calls that Windows 2000 has.
#include "FileLayer.h"

#include <windows.h>

#include "SystemError.h"
#include "WideNames.h"

namespace FileLayer {

namespace {

[[noreturn]] void Fail(std::string_view operation, const std::string& path, ::DWORD error)
{
    throw RunTimeError(operation, path, Windows::SystemErrorText(error), error);
}

}  // namespace

void CheckKillable(const std::string& path)
{
    const std::wstring systemPath = Windows::SystemPathOrThrow("Kill", HostPathFromWindows(path));
    ::WIN32_FILE_ATTRIBUTE_DATA data{};
    if (::GetFileAttributesExW(systemPath.c_str(), GetFileExInfoStandard, &data) == 0)
        Fail("Kill", path, ::GetLastError());
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        throw RunTimeError("Kill", path, "a folder, not a file");
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) != 0)
        throw RunTimeError("Kill", path, "not an ordinary file");
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0)
        throw RunTimeError("Kill", path, "the file is read-only");
    // The delete would be refused while another handle holds the file without delete sharing;
    // an open for delete with every sharing is refused then too.
    const HANDLE file = ::CreateFileW(systemPath.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        Fail("Kill", path, ::GetLastError());
    const bool onDisk = ::GetFileType(file) == FILE_TYPE_DISK;
    ::CloseHandle(file);
    if (!onDisk)
        throw RunTimeError("Kill", path, "not an ordinary file");
}

bool NameFits(const std::string& path)
{
    const std::wstring systemPath = Windows::WideOrThrow("NameFits", HostPathFromWindows(path));
    const std::size_t separator = systemPath.rfind(L'\\');
    const std::size_t nameLength = systemPath.size() - (separator == std::wstring::npos ? 0 : separator + 1);
    wchar_t volume[MAX_PATH + 1] = {};
    ::DWORD longestName = 0;
    if (::GetVolumePathNameW(systemPath.c_str(), volume, sizeof volume / sizeof volume[0]) == 0
        || ::GetVolumeInformationW(volume, nullptr, 0, nullptr, &longestName, nullptr, nullptr, 0) == 0
        || longestName == 0)
        return true;  // not to be told: the creation itself will say
    // The limit counts UTF-16 units, as the system's form of the name has them.
    return nameLength <= longestName;
}

}  // namespace FileLayer

// Paths on Windows are the system's own, on any drive or share: the mapping is the identity,
// resolved as the system resolves a path in a file call (GetFullPathNameW), with one exception.
// Windows NT and later have no folder C:\Windows\Desktop, where the program writes its pieces, so
// that name stands for the user's desktop folder as the shell names it (CSIDL_DESKTOPDIRECTORY);
// on the old systems the shell names that very folder, and the mapping is the identity there too.
#include "FileLayer.h"

#include <windows.h>

#include <shlobj.h>

#include "PathText.h"
#include "SystemError.h"
#include "Threads.h"
#include "WideNames.h"

namespace FileLayer {

namespace {

constexpr std::string_view DesktopWindowsName = "C:\\Windows\\Desktop";

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

// "X:\..." or "\\server\share\...": a path that does not depend on the current folder or drive.
bool IsAbsolute(std::string_view path)
{
    const bool onADrive = path.size() >= 3 && AsciiLower(path[0]) >= 'a' && AsciiLower(path[0]) <= 'z'
                          && path[1] == ':' && IsSeparator(path[2]);
    const bool onAShare = path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1]);
    return onADrive || onAShare;
}

// The path as the system resolves it: "." and ".." taken out, "/" made "\", a relative path
// joined to the current folder. False, with the last error set, when the system refuses it.
bool FullPath(const std::wstring& path, std::string& full)
{
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const ::DWORD needed = ::GetFullPathNameW(path.c_str(), static_cast<::DWORD>(buffer.size()), buffer.data(), nullptr);
        if (needed == 0)
            return false;
        if (needed < buffer.size()) {
            buffer.resize(needed);
            full = Windows::Utf8FromWide(buffer);
            return true;
        }
        buffer.resize(needed);  // needed counts the terminating NUL when the buffer was too small
    }
}

void RefuseNul(std::string_view operation, std::string_view path)
{
    if (path.find('\0') != std::string_view::npos)
        throw RunTimeError(operation, path, "the path holds a NUL character");
}

// A path too long for the system's calls comes back as it is: the call made with it fails the
// same way.
std::string Resolved(std::string_view operation, std::string_view path)
{
    RefuseNul(operation, path);
    std::string full;
    if (FullPath(Windows::WideOrThrow(operation, path), full))
        return full;
    if (::GetLastError() == ERROR_FILENAME_EXCED_RANGE)
        return std::string(path);
    throw RunTimeError(operation, path, Windows::SystemErrorText(::GetLastError()));
}

// Whether path is folder itself or lies below it; names are compared as the system compares
// them, without regard to case.
bool IsWithin(std::string_view path, std::string_view folder)
{
    while (!folder.empty() && folder.back() == '\\')
        folder.remove_suffix(1);
    return StartsWithIgnoringAsciiCase(path, folder) && (path.size() == folder.size() || path[folder.size()] == '\\');
}

std::string Joined(std::string folder, std::string_view rest)
{
    if (!rest.empty() && !folder.empty() && folder.back() == '\\')
        folder.pop_back();
    return folder + std::string(rest);
}

// The desktop folder and what lies below it become C:\Windows\Desktop\..., as the engine names
// them. A real folder C:\Windows\Desktop elsewhere than the desktop cannot be named: the engine's
// name for it already stands for the desktop. Where the shell names no desktop, none is mapped.
std::string WindowsForm(std::string_view operation, const std::string& full)
{
    std::string desktop;
    try {
        desktop = DesktopFolder();
    } catch (const RunTimeError&) {
        return full;
    }
    if (!desktop.empty() && IsWithin(full, desktop)) {
        std::string_view trimmed = desktop;
        while (!trimmed.empty() && trimmed.back() == '\\')
            trimmed.remove_suffix(1);
        return Joined(std::string(DesktopWindowsName), std::string_view(full).substr(trimmed.size()));
    }
    if (IsWithin(full, DesktopWindowsName))
        throw RunTimeError(operation, full, "this folder is hidden behind the desktop's Windows name");
    return full;
}

// "\\.\nul", "\\.\COM1", "\\?\...": what the system makes of a device's name ("nul",
// "C:\Data\con.txt" on the older systems), which names no file.
bool IsDevicePath(std::string_view path)
{
    return path.size() >= 4 && IsSeparator(path[0]) && IsSeparator(path[1]) && (path[2] == '.' || path[2] == '?')
           && IsSeparator(path[3]);
}

// "\\server\share\" of a path on a share; empty for any other path.
std::string ShareRoot(std::string_view path)
{
    if (path.size() < 3 || !IsSeparator(path[0]) || !IsSeparator(path[1]) || IsDevicePath(path))
        return {};
    const std::size_t server = path.find_first_of("\\/", 2);
    if (server == std::string_view::npos || server == 2)
        return {};
    const std::size_t share = path.find_first_of("\\/", server + 1);
    return std::string(path.substr(0, share == std::string_view::npos ? path.size() : share)) + "\\";
}

// Why a path cannot be reached as a whole, when it lies on a share that cannot be reached (no
// such server or share, no network): the system's words; empty otherwise. A share whose root
// this user may not look at may still hold files that user may open, and is not refused.
std::string UnreachableShare(const std::string& path)
{
    const std::string root = ShareRoot(path);
    std::wstring wide;
    if (root.empty() || !Windows::WideFromUtf8(root, wide))
        return {};
    ::WIN32_FILE_ATTRIBUTE_DATA data{};
    if (::GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &data) != 0)
        return {};
    const ::DWORD error = ::GetLastError();
    return error == ERROR_ACCESS_DENIED ? std::string() : Windows::SystemErrorText(error);
}

Mutex chosenDesktopMutex;
std::string chosenDesktop;  // set by UseDesktopFolder

}  // namespace

void UseDesktopFolder(const std::string& hostFolder)
{
    std::string full;
    if (!hostFolder.empty()) {
        if (!IsAbsolute(hostFolder))
            throw RunTimeError("UseDesktopFolder", hostFolder, "not an absolute path");
        full = Resolved("UseDesktopFolder", hostFolder);
    }
    const MutexLock lock(chosenDesktopMutex);
    chosenDesktop = full;
}

std::string DesktopFolder()
{
    {
        const MutexLock lock(chosenDesktopMutex);
        if (!chosenDesktop.empty())
            return chosenDesktop;
    }
    wchar_t folder[MAX_PATH] = {};
    const HRESULT result = ::SHGetFolderPathW(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, SHGFP_TYPE_CURRENT, folder);
    if (FAILED(result))
        throw RunTimeError("DesktopFolder", "", Windows::SystemErrorText(static_cast<std::uint32_t>(result)));
    return Windows::Utf8FromWide(folder);
}

std::string HostPathFromWindows(std::string_view windowsPath)
{
    constexpr std::string_view operation = "HostPathFromWindows";
    RefuseNul(operation, windowsPath);
    if (!IsAbsolute(windowsPath))
        throw RunTimeError(operation, windowsPath, "not an absolute path");

    const std::string full = Resolved(operation, windowsPath);
    if (!IsWithin(full, DesktopWindowsName))
        return full;
    return Joined(DesktopFolder(), std::string_view(full).substr(DesktopWindowsName.size()));
}

std::string WindowsPathFromHost(std::string_view hostPath)
{
    constexpr std::string_view operation = "WindowsPathFromHost";
    RefuseNul(operation, hostPath);
    if (!IsAbsolute(hostPath))
        throw RunTimeError(operation, hostPath, "not an absolute path");
    return WindowsForm(operation, Resolved(operation, hostPath));
}

std::string WindowsPathFromCommandLine(std::string_view argument)
{
    constexpr std::string_view operation = "WindowsPathFromCommandLine";
    const std::string full = Resolved(operation, argument);
    // What names no file, or nothing that can be reached, is refused in the words of the path as
    // typed: the engine would name only its last part ("nul", "r.doc").
    if (IsDevicePath(full))
        throw RunTimeError(operation, argument, "a device, not a file");
    if (const std::string unreachable = UnreachableShare(full); !unreachable.empty())
        throw RunTimeError(operation, argument, unreachable);
    if (!IsAbsolute(full))
        return full;
    try {
        return WindowsForm(operation, full);
    } catch (const RunTimeError& error) {
        throw RunTimeError(operation, argument, error.Reason());  // the argument as the user gave it
    }
}

// Windows names hold no backslash: nothing of them is held in another form.
std::string HostSpelling(std::string_view windowsText)
{
    return std::string(windowsText);
}

}  // namespace FileLayer

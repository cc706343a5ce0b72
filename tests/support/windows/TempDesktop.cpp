// The temporary desktop on Windows: the shell's own folder setting (the "Desktop" value of the
// user's shell folders in the registry, where a moved desktop is recorded) points at it while the
// object lives. The setting is shared by every process of the user, so test programs that run
// side by side take turns through a named mutex for as long as they hold a temporary desktop.
#include "TempDesktop.h"

#include <windows.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

constexpr const char* ShellFoldersKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
constexpr const char* DesktopValue = "Desktop";

HANDLE DesktopTurn()
{
    static const HANDLE mutex = CreateMutexA(nullptr, FALSE, "Local\\KestrovaneTestDesktop");
    if (mutex == nullptr)
        throw std::runtime_error("CreateMutexA failed");
    return mutex;
}

HKEY OpenShellFolders()
{
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, ShellFoldersKey, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr,
                        &key, nullptr)
        != ERROR_SUCCESS)
        throw std::runtime_error("cannot open the shell folders key");
    return key;
}

bool ReadDesktopSetting(std::string& value, DWORD& type)
{
    const HKEY key = OpenShellFolders();
    char data[MAX_PATH * 2] = {};
    DWORD size = sizeof data - 1;
    const bool found = RegQueryValueExA(key, DesktopValue, nullptr, &type, reinterpret_cast<BYTE*>(data), &size) == ERROR_SUCCESS;
    RegCloseKey(key);
    if (found)
        value.assign(data);
    return found;
}

void WriteDesktopSetting(const std::string& value, DWORD type)
{
    const HKEY key = OpenShellFolders();
    const LONG result = RegSetValueExA(key, DesktopValue, 0, type, reinterpret_cast<const BYTE*>(value.c_str()),
                                       static_cast<DWORD>(value.size() + 1));
    RegCloseKey(key);
    if (result != ERROR_SUCCESS)
        throw std::runtime_error("cannot set the desktop folder");
}

void RemoveDesktopSetting()
{
    const HKEY key = OpenShellFolders();
    RegDeleteValueA(key, DesktopValue);
    RegCloseKey(key);
}

std::string NewTemporaryFolder()
{
    char temp[MAX_PATH];
    const DWORD length = GetTempPathA(MAX_PATH, temp);
    if (length == 0 || length >= MAX_PATH)
        throw std::runtime_error("GetTempPathA failed");
    std::string base(temp, length);
    if (base.back() == '\\')
        base.pop_back();
    for (unsigned attempt = 0; attempt < 1000; ++attempt) {
        const std::string folder = base + "\\kestrovane-test-" + std::to_string(GetCurrentProcessId()) + "-"
                                   + std::to_string(GetTickCount()) + "-" + std::to_string(attempt);
        if (CreateDirectoryA(folder.c_str(), nullptr))
            return folder;
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            break;
    }
    throw std::runtime_error("cannot make a temporary folder");
}

}  // namespace

TempDesktop::TempDesktop()
{
    if (WaitForSingleObject(DesktopTurn(), INFINITE) == WAIT_FAILED)
        throw std::runtime_error("cannot wait for the desktop setting");
    try {
        m_root = NewTemporaryFolder();
        if (!CreateDirectoryA((m_root + "\\Desktop").c_str(), nullptr))
            throw std::runtime_error("cannot make the temporary desktop");
        DWORD type = REG_SZ;
        m_hadPreviousDesktop = ReadDesktopSetting(m_previousDesktop, type);
        m_previousDesktopIsExpandable = type == REG_EXPAND_SZ;
        // A test program that ended without its clean-up left the setting on a folder that is
        // gone: the user's own desktop comes back instead.
        if (m_hadPreviousDesktop && m_previousDesktop.find("\\kestrovane-test-") != std::string::npos
            && GetFileAttributesA(m_previousDesktop.c_str()) == INVALID_FILE_ATTRIBUTES) {
            m_previousDesktop = "%USERPROFILE%\\Desktop";
            m_previousDesktopIsExpandable = true;
        }
        WriteDesktopSetting(m_root + "\\Desktop", REG_SZ);
    } catch (...) {
        ReleaseMutex(DesktopTurn());
        throw;
    }
}

TempDesktop::~TempDesktop()
{
    if (m_hadPreviousDesktop)
        WriteDesktopSetting(m_previousDesktop, m_previousDesktopIsExpandable ? REG_EXPAND_SZ : REG_SZ);
    else
        RemoveDesktopSetting();
    // Read-only files left by a test must not stop the clean-up.
    std::error_code ignored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_root, ignored))
        SetFileAttributesA(entry.path().string().c_str(), FILE_ATTRIBUTE_NORMAL);
    std::filesystem::remove_all(m_root, ignored);
    ReleaseMutex(DesktopTurn());
}

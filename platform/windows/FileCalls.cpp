// The file calls on Windows: each forwards to the kernel32 call of the same name, in its W form,
// with the engine's Windows-form path mapped first (C:\Windows\Desktop is the shell's desktop
// folder) and carried from UTF-8 to UTF-16.
// Handles are the system's own; share mode 0 and the read-only attribute are the system's.
#include "FileLayer.h"

// The layer's constants carry the system's values, so flags pass through unchanged. They are
// read here, before <windows.h> defines macros of the same names.
namespace LayerValues {
constexpr FileLayer::DWORD GenericRead = FileLayer::GENERIC_READ;
constexpr FileLayer::DWORD GenericWrite = FileLayer::GENERIC_WRITE;
constexpr FileLayer::DWORD ShareRead = FileLayer::FILE_SHARE_READ;
constexpr FileLayer::DWORD ShareWrite = FileLayer::FILE_SHARE_WRITE;
constexpr FileLayer::DWORD ShareDelete = FileLayer::FILE_SHARE_DELETE;
constexpr FileLayer::DWORD CreateNew = FileLayer::CREATE_NEW;
constexpr FileLayer::DWORD OpenExisting = FileLayer::OPEN_EXISTING;
constexpr FileLayer::DWORD OpenAlways = FileLayer::OPEN_ALWAYS;
constexpr FileLayer::DWORD ReadOnly = FileLayer::FILE_ATTRIBUTE_READONLY;
constexpr FileLayer::DWORD Hidden = FileLayer::FILE_ATTRIBUTE_HIDDEN;
constexpr FileLayer::DWORD System = FileLayer::FILE_ATTRIBUTE_SYSTEM;
constexpr FileLayer::DWORD Directory = FileLayer::FILE_ATTRIBUTE_DIRECTORY;
constexpr FileLayer::DWORD Device = FileLayer::FILE_ATTRIBUTE_DEVICE;
constexpr FileLayer::DWORD Normal = FileLayer::FILE_ATTRIBUTE_NORMAL;
constexpr FileLayer::DWORD ReplaceExisting = FileLayer::MOVEFILE_REPLACE_EXISTING;
constexpr FileLayer::DWORD WriteThrough = FileLayer::MOVEFILE_WRITE_THROUGH;
constexpr FileLayer::DWORD FileNotFound = FileLayer::ERROR_FILE_NOT_FOUND;
constexpr FileLayer::DWORD PathNotFound = FileLayer::ERROR_PATH_NOT_FOUND;
constexpr FileLayer::DWORD AccessDenied = FileLayer::ERROR_ACCESS_DENIED;
constexpr FileLayer::DWORD NoMoreFiles = FileLayer::ERROR_NO_MORE_FILES;
constexpr FileLayer::DWORD SharingViolation = FileLayer::ERROR_SHARING_VIOLATION;
constexpr FileLayer::DWORD FileExists = FileLayer::ERROR_FILE_EXISTS;
constexpr FileLayer::DWORD MaxPath = FileLayer::MAX_PATH;
}  // namespace LayerValues

#include <windows.h>

#include "SystemError.h"

static_assert(LayerValues::GenericRead == GENERIC_READ && LayerValues::GenericWrite == GENERIC_WRITE);
static_assert(LayerValues::ShareRead == FILE_SHARE_READ && LayerValues::ShareWrite == FILE_SHARE_WRITE
              && LayerValues::ShareDelete == FILE_SHARE_DELETE);
static_assert(LayerValues::CreateNew == CREATE_NEW && LayerValues::OpenExisting == OPEN_EXISTING
              && LayerValues::OpenAlways == OPEN_ALWAYS);
static_assert(LayerValues::ReadOnly == FILE_ATTRIBUTE_READONLY && LayerValues::Hidden == FILE_ATTRIBUTE_HIDDEN
              && LayerValues::System == FILE_ATTRIBUTE_SYSTEM && LayerValues::Directory == FILE_ATTRIBUTE_DIRECTORY
              && LayerValues::Device == FILE_ATTRIBUTE_DEVICE && LayerValues::Normal == FILE_ATTRIBUTE_NORMAL);
static_assert(LayerValues::ReplaceExisting == MOVEFILE_REPLACE_EXISTING && LayerValues::WriteThrough == MOVEFILE_WRITE_THROUGH);
static_assert(LayerValues::FileNotFound == ERROR_FILE_NOT_FOUND && LayerValues::NoMoreFiles == ERROR_NO_MORE_FILES);
static_assert(LayerValues::PathNotFound == ERROR_PATH_NOT_FOUND && LayerValues::AccessDenied == ERROR_ACCESS_DENIED
              && LayerValues::SharingViolation == ERROR_SHARING_VIOLATION && LayerValues::FileExists == ERROR_FILE_EXISTS);
static_assert(LayerValues::MaxPath == MAX_PATH);

namespace FileLayer {

using Windows::MapForCall;

namespace {

BOOL Failed(::DWORD error)
{
    ::SetLastError(error);
    return 0;
}

// Why an opened handle may not be kept: it is no ordinary file on a disk (a console, a printer
// port, a pipe, a folder), or it was opened for writing although the file is read-only. The
// system refuses the latter itself, except where it runs on a host whose administrator bypasses
// file modes (Wine run as root), so the attribute is checked here too. ERROR_SUCCESS when kept.
::DWORD RefusalOf(HANDLE file, DWORD desiredAccess)
{
    if (::GetFileType(file) != FILE_TYPE_DISK)
        return ERROR_ACCESS_DENIED;
    ::BY_HANDLE_FILE_INFORMATION information{};
    if (::GetFileInformationByHandle(file, &information) == 0)
        return ::GetLastError();
    if ((information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return ERROR_ACCESS_DENIED;
    if ((desiredAccess & GENERIC_WRITE) != 0 && (information.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0)
        return ERROR_ACCESS_DENIED;
    return ERROR_SUCCESS;
}

bool IsReadOnly(const std::wstring& systemPath)
{
    const ::DWORD attributes = ::GetFileAttributesW(systemPath.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

}  // namespace

BOOL CreateDirectoryA(const char* pathName, void* /*securityAttributes*/)
{
    std::wstring systemPath;
    if (!MapForCall(pathName, systemPath))
        return 0;
    return ::CreateDirectoryW(systemPath.c_str(), nullptr) != 0 ? 1 : 0;
}

HANDLE CreateFileA(const char* fileName, DWORD desiredAccess, DWORD shareMode, void* /*securityAttributes*/,
                   DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE /*templateFile*/)
{
    if (creationDisposition != CREATE_NEW && creationDisposition != OPEN_EXISTING && creationDisposition != OPEN_ALWAYS) {
        ::SetLastError(ERROR_INVALID_PARAMETER);  // the dispositions that truncate are not offered
        return INVALID_HANDLE_VALUE;
    }
    std::wstring systemPath;
    if (!MapForCall(fileName, systemPath))
        return INVALID_HANDLE_VALUE;
    const HANDLE file = ::CreateFileW(systemPath.c_str(), desiredAccess, shareMode, nullptr, creationDisposition,
                                      flagsAndAttributes & ~DWORD{FILE_FLAG_BACKUP_SEMANTICS}, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return INVALID_HANDLE_VALUE;
    // Only CREATE_NEW, or OPEN_ALWAYS where nothing had the name, makes the file: an existing
    // file that is refused below is the user's, and stays.
    const bool created = creationDisposition == CREATE_NEW
                         || (creationDisposition == OPEN_ALWAYS && ::GetLastError() != ERROR_ALREADY_EXISTS);
    if (const ::DWORD refusal = RefusalOf(file, desiredAccess); refusal != ERROR_SUCCESS) {
        ::CloseHandle(file);
        if (created)
            ::DeleteFileW(systemPath.c_str());  // a file made here and not handed out goes again
        ::SetLastError(refusal);
        return INVALID_HANDLE_VALUE;
    }
    return file;
}

BOOL ReadFile(HANDLE file, void* buffer, DWORD bytesToRead, DWORD* bytesRead, void* /*overlapped*/)
{
    ::DWORD got = 0;
    const BOOL done = ::ReadFile(file, buffer, bytesToRead, &got, nullptr);
    if (bytesRead != nullptr)
        *bytesRead = got;
    return done != 0 ? 1 : 0;
}

BOOL WriteFile(HANDLE file, const void* buffer, DWORD bytesToWrite, DWORD* bytesWritten, void* /*overlapped*/)
{
    ::DWORD put = 0;
    const BOOL done = ::WriteFile(file, buffer, bytesToWrite, &put, nullptr);
    if (bytesWritten != nullptr)
        *bytesWritten = put;
    return done != 0 ? 1 : 0;
}

BOOL FlushFileBuffers(HANDLE file)
{
    return Windows::FlushToMedium(file) ? 1 : 0;
}

BOOL CloseHandle(HANDLE file)
{
    // The system takes INVALID_HANDLE_VALUE for the current process and "closes" it with success.
    if (file == INVALID_HANDLE_VALUE || file == nullptr)
        return Failed(ERROR_INVALID_HANDLE);
    return ::CloseHandle(file) != 0 ? 1 : 0;
}

BOOL GetFileInformationByHandle(HANDLE file, BY_HANDLE_FILE_INFORMATION* information)
{
    if (information == nullptr)
        return Failed(ERROR_INVALID_PARAMETER);
    ::BY_HANDLE_FILE_INFORMATION system{};
    if (::GetFileInformationByHandle(file, &system) == 0)
        return 0;
    information->dwVolumeSerialNumber = system.dwVolumeSerialNumber;
    information->nFileIndexHigh = system.nFileIndexHigh;
    information->nFileIndexLow = system.nFileIndexLow;
    return 1;
}

BOOL MoveFileExA(const char* existingFileName, const char* newFileName, DWORD flags)
{
    std::wstring existing;
    std::wstring target;
    if (!MapForCall(existingFileName, existing) || !MapForCall(newFileName, target))
        return 0;
    // A read-only target is never replaced (see RefusalOf for why the layer checks it too).
    if ((flags & MOVEFILE_REPLACE_EXISTING) != 0 && IsReadOnly(target))
        return Failed(ERROR_ACCESS_DENIED);
    return ::MoveFileExW(existing.c_str(), target.c_str(), flags) != 0 ? 1 : 0;
}

BOOL CopyAccessRights(HANDLE /*model*/, HANDLE /*newFile*/)
{
    // A new file takes the rights its folder passes on, as any file copied there does.
    return 1;
}

DWORD GetLastError()
{
    return ::GetLastError();
}

std::string ErrorText(DWORD error)
{
    return Windows::SystemErrorText(error);
}

}  // namespace FileLayer

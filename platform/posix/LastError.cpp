// The layer's one error channel on POSIX: every call that fails leaves its reason here, as the
// Win32 calls leave theirs for GetLastError(). Host errors that the engine tells apart get the
// Win32 number of the same meaning; every other keeps its errno, marked as the host's own.
#include "HostFile.h"

#include <cerrno>
#include <cstring>

namespace FileLayer {

namespace {

thread_local DWORD t_lastError = 0;

// A host error without a Win32 number of its own: this bit and the errno value.
constexpr DWORD HostErrorMark = 0x20000000u;

}  // namespace

namespace Posix {

void SetLastErrorCode(DWORD error)
{
    t_lastError = error;
}

DWORD ErrorCodeOf(int error)
{
    switch (error) {
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case EEXIST:
        return ERROR_FILE_EXISTS;
    case EINTR:  // left unretried only once a stop was asked for
        return ERROR_OPERATION_ABORTED;
    default:
        return HostErrorMark | static_cast<DWORD>(error);
    }
}

}  // namespace Posix

DWORD GetLastError()
{
    return t_lastError;
}

std::string ErrorText(DWORD error)
{
    if (error == ERROR_NOT_ORDINARY_FILE)
        return "not an ordinary file";
    if (error == ERROR_LINK_LEADS_NOWHERE)
        return "a link that leads nowhere";
    if (error == ERROR_NO_DESKTOP_FOLDER)
        return NoDesktopFolder(DesktopFolder()) + ": make it, or name another in XDG_DESKTOP_DIR";
    if ((error & HostErrorMark) != 0)
        return std::strerror(static_cast<int>(error & ~HostErrorMark));
    switch (error) {
    case 0:
        return "no error was reported";
    case ERROR_FILE_NOT_FOUND:
        return std::strerror(ENOENT);
    case ERROR_PATH_NOT_FOUND:
        return "the folder does not exist";
    case ERROR_ACCESS_DENIED:
        return "the file is read-only";
    case ERROR_SHARING_VIOLATION:
        return "the file is in use by another program";
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return std::strerror(EEXIST);
    case ERROR_NO_MORE_FILES:
        return "no more files";
    case ERROR_OPERATION_ABORTED:
        return "interrupted";
    default:
        return "error " + std::to_string(error);
    }
}

}  // namespace FileLayer

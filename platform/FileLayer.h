#pragma once
// The file layer: the handful of file calls the engine makes, under the names the engine was
// written against (CreateFileA, ReadFile, ...), plus the run-time library's file length,
// existence test and delete, and the mapping between the engine's Windows-form paths
// ("C:\Windows\Desktop\Kestrovane1\report.doc") and the host's own paths.
//
// One implementation per operating system, chosen in CMake:
//   posix/   Linux and other POSIX hosts (emulates the Windows behaviour listed below)
//   windows/ the real Win32 calls (not built yet)
//
// What the POSIX implementation emulates:
//   [X] drive C: is the host root; C:\Windows\Desktop is the user's desktop folder
//       ($XDG_DESKTOP_DIR, else DESKTOP in user-dirs.dirs, else $HOME/Desktop)
//   [X] share mode 0: an exclusive, non-blocking flock(2) taken at open, so a second open of a
//       held file fails, in this process or another
//   [X] OPEN_ALWAYS: open or create, never truncate
//   [X] the read-only attribute: a file with no write bit in its mode cannot be opened for
//       writing or deleted, even by root
//   [X] FlushFileBuffers reaches the disk (fsync)
//   [X] deleting a file that another handle holds fails, as it does on Windows
//   [ ] hidden and system attributes (no such thing here: every ordinary file counts)
//   [ ] security attributes, templates, overlapped I/O (always absent in this program)
//
// It does not parse or guess: a path that cannot be expressed on the other side is refused
// with a RunTimeError (or an invalid handle, for the Win32-style calls), never altered.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace FileLayer {

// The one error type of the run-time library calls. Its message names the operation, the path
// and the reason, e.g. "FileLen(\"C:\\Data\\x\"): No such file or directory".
class RunTimeError : public std::runtime_error {
public:
    RunTimeError(std::string_view operation, std::string_view path, std::string_view reason);
};

using HANDLE = void*;
using BOOL = int;  // nonzero is success
using DWORD = std::uint32_t;

inline const HANDLE INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));

inline constexpr DWORD GENERIC_READ = 0x80000000u;
inline constexpr DWORD GENERIC_WRITE = 0x40000000u;
inline constexpr DWORD OPEN_ALWAYS = 4;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;

// Creates the last level of a folder path. Zero when it cannot (it exists, or its parent does not).
BOOL CreateDirectoryA(const char* pathName, void* securityAttributes);

// Opens a file. Only OPEN_ALWAYS is supported: the file is opened if it exists and created empty
// if not, positioned at its start, never truncated. shareMode 0 holds the file exclusively.
// INVALID_HANDLE_VALUE on any failure.
HANDLE CreateFileA(const char* fileName, DWORD desiredAccess, DWORD shareMode, void* securityAttributes,
                   DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile);

// One read of up to bytesToRead bytes at the current position. *bytesRead is 0 at the end of the file.
BOOL ReadFile(HANDLE file, void* buffer, DWORD bytesToRead, DWORD* bytesRead, void* overlapped);

// One write at the current position. It may write fewer bytes than asked (a full disk, a file
// size limit) and still succeed: callers compare *bytesWritten with what they asked for.
BOOL WriteFile(HANDLE file, const void* buffer, DWORD bytesToWrite, DWORD* bytesWritten, void* overlapped);

BOOL FlushFileBuffers(HANDLE file);
BOOL CloseHandle(HANDLE file);

// The run-time library. Each throws RunTimeError where the original raised a run-time error.

// The length in bytes of an ordinary file. A missing file, a folder, a device or a pipe is an error.
std::int64_t FileLen(const std::string& path);

// Whether an ordinary file of that name exists; a folder does not count. A name that cannot be
// mapped, or a lookup that fails for another reason than "not there", is an error.
bool FileExists(const std::string& path);

// Deletes an ordinary file. A missing, read-only or held file is an error.
void Kill(const std::string& path);

// Path mapping. Both refuse, with RunTimeError, a name that cannot be expressed on the other side.
// HostPathFromWindows takes an absolute path on drive C: ("C:\..."); "." and ".." are resolved,
// a ".." above the drive is refused, as is a component holding "/" or NUL.
std::string HostPathFromWindows(std::string_view windowsPath);
// WindowsPathFromHost takes an absolute host path; the desktop folder and what lies below it
// become C:\Windows\Desktop\...; a component holding a backslash is refused.
std::string WindowsPathFromHost(std::string_view hostPath);

// The host folder that stands for C:\Windows\Desktop.
std::string DesktopFolder();

}  // namespace FileLayer

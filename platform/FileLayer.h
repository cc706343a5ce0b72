#pragma once
// The file layer: the handful of file calls the engine makes, under the names the engine was
// written against (CreateFileA, ReadFile, ...), plus the run-time library's file length,
// existence test and delete, and the mapping between the engine's Windows-form paths
// ("C:\Windows\Desktop\Kestrovane1\report.doc") and the host's own paths.
//
// One implementation per operating system, chosen in CMake:
//   posix/   Linux and other POSIX hosts (emulates the Windows behaviour listed below)
//   windows/ the real Win32 calls, in their W forms: every name is UTF-8 here and UTF-16 at
//            the system, on every Windows alike, so no name is ever replaced by one the ANSI
//            code page can show (text/Utf16.h carries them across)
//
// What the POSIX implementation emulates:
//   [X] drive C: is the host root; C:\Windows\Desktop is the user's desktop folder
//       ($XDG_DESKTOP_DIR, else DESKTOP in user-dirs.dirs, else $HOME/Desktop)
//   [X] share mode 0: an exclusive, non-blocking flock(2) taken at open, so a second open of a
//       held file fails, in this process or another
//   [X] OPEN_ALWAYS, OPEN_EXISTING and CREATE_NEW; none of them truncates
//   [X] a file is never created through a symbolic link: a link in the place of a file to be
//       created makes the open fail (ERROR_LINK_LEADS_NOWHERE for one whose target is not
//       there); an existing file is still opened through a link
//   [X] no file or folder the layer opens takes descriptor 0, 1 or 2: in a program started with
//       a standard stream closed, what it prints never lands in a file
//   [X] desired access 0 opens a file for its identity only, whoever holds it
//   [X] MoveFileExA replaces the target in one step (rename(2)), refusing a read-only or held
//       target; MOVEFILE_WRITE_THROUGH also flushes the folder
//   [X] FindFirstFileA matches "*" and "?" case-sensitively, as the host's names are
//   [X] a write that reaches the file size limit (ulimit -f) fails instead of killing the program
//   [X] the read-only attribute: a file with no write bit in its mode cannot be opened for
//       writing or deleted, even by root
//   [X] FlushFileBuffers reaches the disk; FlushFolder does the same for a folder's names: both,
//       and the read back, through one flush to the medium (fsync; F_FULLFSYNC where there is one)
//   [X] deleting a file that another handle holds fails, as it does on Windows
//   [X] GetLastError() after every call that fails, set from errno; ErrorText gives its words
//   [X] a file that CreateFileA made and then cannot hold (the lock or fstat fails) is removed
//   [X] no open waits: a FIFO or a device in a file's place fails at once, as no ordinary file
//   [X] a call that a signal interrupts (EINTR) is made again, unless a stop was asked for
//       (platform/interruption/Interruption.h): then it fails with ERROR_OPERATION_ABORTED
//   [X] a write that the system takes only in part is continued until all is written or the
//       system gives its reason (ENOSPC: "No space left on device")
//   [X] CopyAccessRights gives a new file the owner, group and mode of another
//   [X] CreateFileA's template file bounds a new file's mode by the template's, as it is created
//   [X] any host name: a backslash in it, which a Windows name cannot hold, is U+F05C in the
//       Windows form and a backslash again on the host
//   [ ] hidden and system attributes (no such thing here: every ordinary file counts)
//   [ ] security attributes, templates, overlapped I/O (always absent in this program)
//
// It does not parse or guess: a path that cannot be expressed on the other side is refused
// with a RunTimeError (or an invalid handle, for the Win32-style calls), never altered; a host
// name's backslash is held in another form, both ways exactly.

#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

namespace FileLayer {

// The one error type of the run-time library calls. Its message names the operation, the path
// and the reason, e.g. "FileLen(\"C:\\Data\\x\"): No such file or directory"; each part can
// also be had alone, so that a report to the user can name the file and the reason only.
class RunTimeError : public std::runtime_error {
public:
    // errorCode is the system's code behind the reason (GetLastError()), 0 when there is none.
    RunTimeError(std::string_view operation, std::string_view path, std::string_view reason,
                 std::uint32_t errorCode = 0);

    const std::string& Operation() const { return m_operation; }
    const std::string& Path() const { return m_path; }
    const std::string& Reason() const { return m_reason; }
    std::uint32_t ErrorCode() const { return m_errorCode; }

private:
    std::string m_operation;
    std::string m_path;
    std::string m_reason;
    std::uint32_t m_errorCode;
};

// Why something failed, for the person who reads it: "<the file a person knows>: <what is
// wrong>", never a call of ours. A RunTimeError names the last name of its Windows-form path,
// spelled as the host spells it ("back\slash.doc Disk 3: No space left on device"), or whole the
// path a person gave, as given (WindowsPathFromHost, WindowsPathFromCommandLine and
// UseDesktopFolder keep it so); one that names no path gives its reason alone. A failure to get
// memory says so; any other failure gives its own text. Every program of the project reports
// through this: the command line, the windows, their event handling and their start.
std::string FailureReason(const std::exception& failure);

using HANDLE = void*;
using BOOL = int;  // nonzero is success
using DWORD = std::uint32_t;

inline const HANDLE INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));

inline constexpr DWORD GENERIC_READ = 0x80000000u;
inline constexpr DWORD GENERIC_WRITE = 0x40000000u;
inline constexpr DWORD FILE_SHARE_READ = 0x1;
inline constexpr DWORD FILE_SHARE_WRITE = 0x2;
inline constexpr DWORD FILE_SHARE_DELETE = 0x4;
inline constexpr DWORD CREATE_NEW = 1;
inline constexpr DWORD OPEN_EXISTING = 3;
inline constexpr DWORD OPEN_ALWAYS = 4;
inline constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x1;
inline constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x2;
inline constexpr DWORD FILE_ATTRIBUTE_SYSTEM = 0x4;
inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
inline constexpr DWORD FILE_ATTRIBUTE_DEVICE = 0x40;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
inline constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x1;
inline constexpr DWORD MOVEFILE_WRITE_THROUGH = 0x8;
inline constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
inline constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
inline constexpr DWORD ERROR_ACCESS_DENIED = 5;
inline constexpr DWORD ERROR_NO_MORE_FILES = 18;
inline constexpr DWORD ERROR_SHARING_VIOLATION = 32;
inline constexpr DWORD ERROR_FILE_EXISTS = 80;
inline constexpr DWORD ERROR_ALREADY_EXISTS = 183;
inline constexpr DWORD ERROR_FILENAME_EXCED_RANGE = 206;  // a path longer than the system takes
inline constexpr DWORD ERROR_OPERATION_ABORTED = 995;  // a call that a stop (Ctrl-C) broke off
// A name that holds no ordinary file (a FIFO, a device, a socket): this layer's own code, in the
// range that Windows leaves to programs.
inline constexpr DWORD ERROR_NOT_ORDINARY_FILE = 0x2FFF0001u;
// A symbolic link whose target is not there, where a file is to be opened or created (POSIX
// only: nothing is created through a link): this layer's own code too.
inline constexpr DWORD ERROR_LINK_LEADS_NOWHERE = 0x2FFF0002u;
// A folder to be made in C:\Windows\Desktop where the host folder that stands for it is not
// there (POSIX only: the shell always has a desktop): this layer's own code too. Its text says
// so and how to name another (NoDesktopFolder).
inline constexpr DWORD ERROR_NO_DESKTOP_FOLDER = 0x2FFF0003u;
inline constexpr DWORD MAX_PATH = 260;

// What FindFirstFileA and FindNextFileA tell of one name (the fields this program reads).
struct WIN32_FIND_DATAA {
    DWORD dwFileAttributes = 0;  // FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_DEVICE (not an ordinary file), ...
    DWORD nFileSizeHigh = 0;
    DWORD nFileSizeLow = 0;
    // The name alone, without its folder, in UTF-8: on Windows up to three bytes for each of
    // the MAX_PATH - 1 UTF-16 units a name can take.
    char cFileName[3 * MAX_PATH] = {};
};

// What GetFileInformationByHandle tells of an open file (the fields this program reads): which
// file it is. Two handles name the same file when the volume and both halves of the index are equal.
struct BY_HANDLE_FILE_INFORMATION {
    DWORD dwVolumeSerialNumber = 0;
    DWORD nFileIndexHigh = 0;
    DWORD nFileIndexLow = 0;
};

// Creates the last level of a folder path. Zero when it cannot: GetLastError() is
// ERROR_ALREADY_EXISTS when the name is taken, by a folder or by anything else, and the
// system's reason otherwise (its parent is not there, the disk is read-only, ...).
BOOL CreateDirectoryA(const char* pathName, void* securityAttributes);

// Opens an ordinary file, positioned at its start, never truncated. creationDisposition is
// OPEN_ALWAYS (open it, or create it empty), OPEN_EXISTING (open it; fail when it is not there)
// or CREATE_NEW (create it; fail when the name is taken). shareMode 0 holds the file exclusively;
// FILE_SHARE_DELETE alone holds it as exclusively for reads and writes, but lets MoveFileExA
// rename it while it is held (on Windows it also lets another program delete it; on POSIX an open
// file can always be renamed, and Kill still refuses it); desiredAccess 0 asks only for its identity
// (GetFileInformationByHandle) and ignores holders.
// templateFile, when given, is the file whose bytes a file this call makes will hold: on POSIX the
// new file is made readable and writable by no more people than that one is (the group's and
// others' read and write bits of its mode, the owner's always, less the umask), from the moment
// it exists; on Windows a new file takes the rights
// its folder gives, as every file there does, and the template is not passed on (it would also
// copy attributes such as read-only).
// INVALID_HANDLE_VALUE on any failure.
HANDLE CreateFileA(const char* fileName, DWORD desiredAccess, DWORD shareMode, void* securityAttributes,
                   DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile);

// One read of up to bytesToRead bytes at the current position. *bytesRead is 0 at the end of the file.
BOOL ReadFile(HANDLE file, void* buffer, DWORD bytesToRead, DWORD* bytesRead, void* overlapped);

// One write at the current position: everything asked for, or a failure with the system's
// reason (a full disk, a file size limit), *bytesWritten then telling how much went. Callers
// still compare *bytesWritten with what they asked for.
BOOL WriteFile(HANDLE file, const void* buffer, DWORD bytesToWrite, DWORD* bytesWritten, void* overlapped);

BOOL FlushFileBuffers(HANDLE file);
BOOL CloseHandle(HANDLE file);

// Which file a handle names, and its attributes and size. Zero on failure.
BOOL GetFileInformationByHandle(HANDLE file, BY_HANDLE_FILE_INFORMATION* information);

// Renames a file, also one this process holds open with FILE_SHARE_DELETE: the handle then
// holds the file under its new name. With MOVEFILE_REPLACE_EXISTING an existing ordinary file of the new name is
// replaced in one step: at every moment the new name holds either the old file or the moved one.
// A read-only or held target is refused. MOVEFILE_WRITE_THROUGH returns only once the rename is
// on the disk. Zero on failure.
BOOL MoveFileExA(const char* existingFileName, const char* newFileName, DWORD flags);

// Lists the names in one folder that match a pattern of "*" and "?" in its last component
// ("C:\Windows\Desktop\Kestrovane1\report.doc Disk *"). INVALID_HANDLE_VALUE when nothing
// matches (GetLastError() is ERROR_FILE_NOT_FOUND) or on failure (any other last error).
// FindNextFileA gives the next name, or zero at the end (GetLastError() is ERROR_NO_MORE_FILES)
// or on failure. "." and ".." are never given. FindClose ends the listing.
HANDLE FindFirstFileA(const char* fileName, WIN32_FIND_DATAA* findData);
BOOL FindNextFileA(HANDLE findFile, WIN32_FIND_DATAA* findData);
BOOL FindClose(HANDLE findFile);

// Gives the new file the access rights of the model: on POSIX its owner and group where the
// process may set them, and its mode; on Windows a new file keeps the rights its folder gives
// it. Made on a file just created and still empty, it narrows the file before any content is in
// it. Zero when the rights cannot be set.
BOOL CopyAccessRights(HANDLE model, HANDLE newFile);

// The id of this process, and whether a process of that id runs on this machine now (one that
// cannot be looked at, another user's, counts as running).
DWORD GetCurrentProcessId();
bool ProcessIsRunning(DWORD processId);

// The error code of the last call of this layer that failed on this thread. Every call that
// fails sets it (on POSIX from errno): a Win32 code such as ERROR_FILE_NOT_FOUND or
// ERROR_FILE_EXISTS, or where Windows has no number of its own, the host's error marked as such.
DWORD GetLastError();

// What an error code means, in the system's words ("No space left on device").
std::string ErrorText(DWORD error);

// The run-time library. Each throws RunTimeError where the original raised a run-time error.

// The length in bytes of an ordinary file. A missing file, a folder, a device or a pipe is an error.
std::int64_t FileLen(const std::string& path);

// Whether an ordinary file of that name exists; a folder does not count. A name that cannot be
// mapped, or a lookup that fails for another reason than "not there" (a name too long for the
// system among them), is an error.
bool FileExists(const std::string& path);

// Deletes an ordinary file, or the name of what is no ordinary file (a link, whatever it leads
// to, a FIFO, a device), never what a link leads to. A missing name, a folder, and an ordinary
// file that is read-only or held are errors, and so is a file for which it cannot be told
// whether another program holds it.
void Kill(const std::string& path);

// Checks made before anything is deleted, so that a change that would fail part way can be
// refused while nothing has changed yet (each tells how things stand now; another program can
// still change them a moment later).

// Throws RunTimeError, in Kill's words, when Kill would refuse to delete the file as it is now
// (not there, a folder, read-only, or held by another handle, this program's own included), and
// when the name holds no ordinary file (a FIFO, a device; on POSIX a link too), which is no
// file to replace.
// Deletes nothing.
void CheckKillable(const std::string& path);

// Whether the last part of path is a name no longer than the file system of its folder allows
// (NAME_MAX bytes on POSIX, the volume's maximum component length on Windows). True when the
// limit cannot be told.
bool NameFits(const std::string& path);

// Makes the names created, deleted and renamed in a folder so far reach the disk (fsync of the
// folder on POSIX). On Windows the file system writes such changes to its log in the order they
// were made, and this returns at once.
void FlushFolder(const std::string& folderPath);

// Removable media (the diskette mode of the command line).

// The room on the volume that holds a folder: the bytes free for this user, and the size of
// its clusters, to which every file's length is rounded up.
struct VolumeSpace {
    std::uint64_t freeBytes = 0;
    std::uint64_t clusterBytes = 0;
    // False where the file system does not tell (some FUSE file systems report no blocks at
    // all): then only a write finds a full volume.
    bool known = true;
    std::uint64_t totalBytes = 0;  // the room of the whole volume, empty; 0 where not known
};
// Throws RunTimeError when the folder cannot be reached: a drive without a diskette
// (ERROR_NOT_READY on Windows), a mount point that is not there.
VolumeSpace FreeSpace(const std::string& folderPath);

// Whether a failed call's error says the volume is full (ENOSPC; ERROR_DISK_FULL and
// ERROR_HANDLE_DISK_FULL on Windows). On a volume that does not tell its room
// (VolumeSpace::known false) a FUSE file system refuses a write that finds it full as not
// permitted (fusefat's EPERM, ERROR_ACCESS_DENIED through Wine): that counts as full there.
bool MeansVolumeFull(DWORD error, bool roomKnown);

// Reads a file that was written through this handle again from its start, as the medium holds
// it rather than as the system's cache remembers it: first what the handle wrote is flushed to
// the medium (as FlushFileBuffers does; a handle that may only read has nothing to flush), then
// a handle of its own opened on fileName reads it: on POSIX, once the file's cached pages are
// dropped (posix_fadvise POSIX_FADV_DONTNEED), one opened without waiting that takes no lock; on
// Windows one opened with FILE_FLAG_NO_BUFFERING, which the holder must let read (else, or
// where the file system refuses such a handle, the holder's own handle reads it again). Up to
// bytesToRead bytes, fewer at the end of the file. Zero on failure.
BOOL ReadBackFromMedium(HANDLE file, const char* fileName, void* buffer, DWORD bytesToRead, DWORD* bytesRead);

// What is at the place where a diskette is to be, so that nothing is written beside the drive:
// into the empty folder of a diskette not mounted, or onto a disk that is no diskette.
enum class MediumState {
    Mounted,         // a volume of its own is there: what is written there goes onto it
    NothingMounted,  // POSIX: a folder of the volume it lies on, as an empty mount point is
    NoDrive,         // Windows: no drive of that letter, or a place that is no drive's root
    NotRemovable,    // Windows: a drive whose medium cannot be taken out (a hard disk, a share, a CD)
    NoMedium,        // Windows: a drive for removable media that holds none now
};
// On POSIX the folder is Mounted when it is a mount point: its device differs from its
// parent's, or /proc/self/mountinfo lists it (a bind mount); a link to it counts as it.
// On Windows the place is a drive's root ("A:") of a drive for removable media
// (GetDriveTypeA) that holds a medium (GetVolumeInformationA, and its root folder is there, as
// Wine's floppy drives that stand for a folder tell). Throws RunTimeError when the place cannot
// be looked at: not there, no folder, a medium that cannot be read (not formatted).
MediumState MediumAt(const std::string& folderPath);

// While one lives, the system shows none of its own boxes for a drive without a diskette or a
// write-protected one (SetErrorMode(SEM_FAILCRITICALERRORS) on Windows, for the whole of a
// diskette run): the call fails, and the program says so in its own words. Nothing on POSIX,
// which has no such boxes.
class NoSystemErrorBoxes {
public:
    NoSystemErrorBoxes();
    ~NoSystemErrorBoxes();
    NoSystemErrorBoxes(const NoSystemErrorBoxes&) = delete;
    NoSystemErrorBoxes& operator=(const NoSystemErrorBoxes&) = delete;

private:
    [[maybe_unused]] unsigned m_earlierMode = 0;  // the mode it replaced (Windows)
};

// One byte of standard input, for the answer to a question: waited for until it comes, the
// input ends, or a stop is asked for (platform/interruption/Interruption.h). A stop ends the
// wait at once whenever it arrives, before the wait began too, while the question was written.
// Only the byte is taken from the input, so that nothing of the next answer is read ahead.
enum class InputRead { Byte, End, Interrupted, Failed };
InputRead ReadInputByte(char& byte);

// Path mapping. Both refuse, with RunTimeError, a name that cannot be expressed on the other side.
// HostPathFromWindows takes an absolute path on drive C: ("C:\..."); "." and ".." are resolved,
// a ".." above the drive is refused, as is a component holding "/" or NUL.
std::string HostPathFromWindows(std::string_view windowsPath);
// WindowsPathFromHost takes an absolute host path; the desktop folder and what lies below it
// become C:\Windows\Desktop\.... On POSIX a name may hold any byte but "/" and NUL: a backslash
// in it is held as the private-use character U+F05C in the Windows form, and becomes the
// backslash again on the way back; a name holding U+F05C itself is refused.
std::string WindowsPathFromHost(std::string_view hostPath);

// A text that names files in their Windows form (a name, a path, a reason), with each name as
// the host spells it, for the person who reads it and for tools that look the names up
// ("back\slash.doc Disk 1" on POSIX, where the Windows form holds U+F05C). The text itself on
// Windows.
std::string HostSpelling(std::string_view windowsText);

// The Windows-form path of a path given on the command line, relative to the current folder:
// its folder resolved as the system resolves it, the file's own name kept. Throws
// RunTimeError whose Path() is the argument as given and whose Reason() says what is wrong
// (the system's words where the system refused it) when it cannot be made absolute or mapped.
std::string WindowsPathFromCommandLine(std::string_view argument);

// A text in the system's ANSI code page, as builds before names were UTF-8 on Windows wrote the
// names in their checksum files, in UTF-8: on Windows through the code page of this system
// (CP_ACP); elsewhere, where names were always the host's own bytes, the text itself.
std::string Utf8FromAnsiCodePage(std::string_view text);

// The host folder that stands for C:\Windows\Desktop.
std::string DesktopFolder();

// The words for a desktop folder that is not there: "there is no desktop folder
// /home/ann/Desktop for the pieces". The command line adds its own ways to give one.
inline std::string NoDesktopFolder(const std::string& hostFolder)
{
    return "there is no desktop folder " + hostFolder + " for the pieces";
}

// From now on the given host folder stands for C:\Windows\Desktop (a command line's choice of
// where the pieces go); an empty text goes back to the user's desktop.
void UseDesktopFolder(const std::string& hostFolder);

}  // namespace FileLayer

#pragma once
// A file held open by the engine for the length of one routine, always with share mode 0: while
// the engine holds a file no other program can open it. Every read and write of the engine goes
// through here, each checked; the destructor closes the file, so every way out of a routine
// closes it, and a file the engine wrote is closed with CloseWritten instead, whose failure is a
// failed write.

#include <string>

#include "FileLayer.h"

namespace ModKestrovane {

enum class OpenFor {
    Reading,       // an existing file that is only read: a source or a piece being joined
    // The same, for a file also read through a handle of its own that bypasses the cache (a
    // file read from a diskette): others may read it too, none may write it.
    ReadingFromMedium,
    HoldingSplit,  // the split's empty file: opened, or created empty; never written
    HoldingJoin,   // the join's container: must exist and be writable; replaced at the end
    WritingNew,    // a new file: a piece; a name already taken fails
    // A new file of the program's own (TemporaryFile.h), held as exclusively, that can be given
    // its final name while it is held: on Windows the one sharing is delete sharing.
    WritingTemporary,
    // The same, for a file this run reads back through a handle of its own while it holds it
    // (a file checked on a diskette): on Windows read sharing too, on POSIX a shared lock.
    WritingTemporaryReadBack,
    // An existing file's identity and rights alone: nothing is read or written through it and no
    // holder refuses it. Held only for as long as it is needed: on Windows a file that is open
    // cannot be replaced.
    Identity,
};

class OpenedFile {
public:
    // Opens the file; throws FileLayer::RunTimeError naming the path and the system's reason
    // when it cannot. Every reason names knownAs instead when it is given: the file a person
    // knows, where path is a name of the program's own. A file this open makes is, with
    // accessOf, readable by no more people than the file that handle holds: the one whose bytes
    // it will hold (FileLayer.h's CreateFileA); without, as the system makes new files.
    OpenedFile(const std::string& path, OpenFor purpose, const std::string& knownAs = "",
               FileLayer::HANDLE accessOf = nullptr);
    ~OpenedFile();

    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;
    // The file changes hands, to be flushed and closed on another thread (FlushBehind.h).
    OpenedFile(OpenedFile&& other) noexcept;
    OpenedFile& operator=(OpenedFile&&) = delete;

    FileLayer::HANDLE Handle() const { return m_handle; }
    const std::string& Path() const { return m_path; }
    // The name the reasons give.
    const std::string& KnownAs() const { return m_knownAs; }

    // Reads up to length bytes at the current position: fewer only at the end of the file.
    FileLayer::DWORD ReadUpTo(void* buffer, FileLayer::DWORD length) const;
    // Writes all length bytes at the current position; a refused or short write throws.
    void WriteAll(const void* buffer, FileLayer::DWORD length) const;
    // Flushes the file to the disk; throws when the disk refuses.
    void Flush() const;
    // Closes a file that was only read or held: nothing written can be lost, so a failure is moot.
    void Close();
    // Closes a file that was written; throws when the close reports a failure.
    void CloseWritten();

private:
    std::string m_path;
    std::string m_knownAs;
    FileLayer::HANDLE m_handle = FileLayer::INVALID_HANDLE_VALUE;
};

// Throws RunTimeError for a file call that failed: the operation, the path, and the system's
// text for the last error.
[[noreturn]] void ThrowLastError(const char* operation, const std::string& path);

// Whether path names the very file that handle holds (the same file, not just the same name).
// False when path cannot be opened at all.
bool IsSameFile(FileLayer::HANDLE handle, const std::string& path);

}  // namespace ModKestrovane

// The Win32-style file calls and the run-time library on the host, as the engine relies on them.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "EndedProcess.h"
#include "FileLayer.h"
#include "HeldFile.h"
#include "TempDesktop.h"
#include "TestFiles.h"

using namespace FileLayer;

namespace {

// Checks the Win32-style calls and the run-time library against real files in a temporary folder.
// The tests go through the layer by a Windows path and then look at the same file by its host
// path, so a result is judged by what is on disk as well as by what the call returned. Failure
// takes two forms here: the handle calls return zero or INVALID_HANDLE_VALUE and leave the reason
// in GetLastError, while Kill, FileLen and FileExists throw RunTimeError. Handles are closed by
// hand, and while one is open its sharing mode decides what later opens and deletions may do.
class FileCalls : public ::testing::Test {
protected:
    std::string Host(const std::string& name) const { return desktop.Root() + "/" + name; }
    std::string Windows(const std::string& name) const { return WindowsPath(Host(name)); }

    // Shares nothing and creates what is missing. A failed open therefore means that the file is
    // held or the path refused, not that the file is absent; on a free name it leaves a new empty
    // file behind.
    static HANDLE Open(const std::string& windowsPath)
    {
        return CreateFileA(windowsPath.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    }

    // The test framework builds a new fixture for each test, so names such as f.bin can recur
    // between tests.
    TempDesktop desktop;
};

TEST_F(FileCalls, OpenAlwaysCreatesAMissingFileAndNeverTruncatesAnExistingOne)
{
    HANDLE created = Open(Windows("new.bin"));
    ASSERT_NE(created, INVALID_HANDLE_VALUE);
    CloseHandle(created);
    EXPECT_EQ(std::filesystem::file_size(Host("new.bin")), 0u);

    WriteHostFile(Host("old.bin"), PatternBytes(100));
    HANDLE existing = Open(Windows("old.bin"));
    ASSERT_NE(existing, INVALID_HANDLE_VALUE);
    unsigned char buffer[200];
    DWORD read = 0;
    EXPECT_NE(ReadFile(existing, buffer, sizeof buffer, &read, nullptr), 0);
    EXPECT_EQ(read, 100u);
    // At the end of the file a read still succeeds; only the count of 0 tells the end.
    EXPECT_NE(ReadFile(existing, buffer, sizeof buffer, &read, nullptr), 0);
    EXPECT_EQ(read, 0u);  // the end of the file
    DWORD written = 0;
    // The reads have moved the handle's position to 100, so these bytes are appended: 100 + 3 =
    // 103. From position 0 they would overwrite the start and the size would stay 100.
    EXPECT_NE(WriteFile(existing, "xyz", 3, &written, nullptr), 0);
    EXPECT_EQ(written, 3u);
    EXPECT_NE(FlushFileBuffers(existing), 0);
    CloseHandle(existing);
    EXPECT_EQ(std::filesystem::file_size(Host("old.bin")), 103u);
}

TEST_F(FileCalls, AFileHeldWithDeleteSharingAloneIsHeldAndCanBeRenamedWhileHeld)
{
    const HANDLE held = CreateFileA(Windows("grows.tmp").c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_DELETE,
                                    nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(Open(Windows("grows.tmp")), INVALID_HANDLE_VALUE);  // no one else reads or writes it
    DWORD written = 0;
    EXPECT_NE(WriteFile(held, "abc", 3, &written, nullptr), 0);

    EXPECT_NE(MoveFileExA(Windows("grows.tmp").c_str(), Windows("placed.bin").c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH), 0)
        << ErrorText(GetLastError());

    EXPECT_EQ(Open(Windows("placed.bin")), INVALID_HANDLE_VALUE);  // still held, under its new name
    // The handle follows the file, not its name: these two bytes land behind "abc" in placed.bin.
    EXPECT_NE(WriteFile(held, "de", 2, &written, nullptr), 0);
    EXPECT_NE(CloseHandle(held), 0);
    // Looked up on the host, since Open would create the old name again.
    EXPECT_FALSE(HostFileExists(Host("grows.tmp")));
    EXPECT_TRUE(ReadHostFile(Host("placed.bin")) == (Bytes{'a', 'b', 'c', 'd', 'e'}));
}

TEST_F(FileCalls, AProcessRunsUntilItHasEnded)
{
    EXPECT_TRUE(ProcessIsRunning(GetCurrentProcessId()));
    WriteHostFile(Host("f.bin"), PatternBytes(10));
    {
        const HeldFile otherProgram(Host("f.bin"));
        EXPECT_TRUE(ProcessIsRunning(otherProgram.ProcessId()));
    }
    const EndedProcess ended;
    EXPECT_FALSE(ProcessIsRunning(ended.Id()));
    // Zero needs an answer of its own: to POSIX kill it means the caller's process group, which
    // does exist.
    EXPECT_FALSE(ProcessIsRunning(0));
}

TEST_F(FileCalls, NoSharingMeansASecondOpenFailsWhileTheFileIsHeld)
{
    WriteHostFile(Host("f.bin"), PatternBytes(10));
    HANDLE first = Open(Windows("f.bin"));
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    // A lock that belongs to the process as a whole, as POSIX record locks do, would let this
    // second open through; the hold has to belong to the single open.
    EXPECT_EQ(Open(Windows("f.bin")), INVALID_HANDLE_VALUE);  // held by this very program
    EXPECT_THROW(Kill(Windows("f.bin")), RunTimeError);       // an open file cannot be deleted
    // Closed before the next block, so that the refusals there can come only from the other
    // process.
    CloseHandle(first);

    {
        HeldFile holder(Host("f.bin"));  // held by another process
        EXPECT_EQ(Open(Windows("f.bin")), INVALID_HANDLE_VALUE);
        EXPECT_THROW(Kill(Windows("f.bin")), RunTimeError);
    }
    HANDLE again = Open(Windows("f.bin"));
    EXPECT_NE(again, INVALID_HANDLE_VALUE);
    CloseHandle(again);
}

TEST_F(FileCalls, AFileWithoutWriteBitsIsReadOnlyEvenForRoot)
{
    WriteHostFile(Host("ro.bin"), PatternBytes(10));
    MakeReadOnly(Host("ro.bin"));

    // The system lets root write despite missing write bits, so the refusal has to come from the
    // layer looking at the bits.
    EXPECT_EQ(Open(Windows("ro.bin")), INVALID_HANDLE_VALUE);
    HANDLE forReading = CreateFileA(Windows("ro.bin").c_str(), GENERIC_READ, 0, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(forReading, INVALID_HANDLE_VALUE);
    CloseHandle(forReading);
    // On a POSIX host deleting depends on the folder's rights, not the file's, so this refusal too
    // is the layer's own.
    EXPECT_THROW(Kill(Windows("ro.bin")), RunTimeError);
    EXPECT_TRUE(ReadHostFile(Host("ro.bin")) == PatternBytes(10));
}

// A file made for the content of a private one takes its rights while it is still empty, before
// a byte of that content is in it, and is still written through the same handle afterwards.
TEST_F(FileCalls, AFreshEmptyFileTakesAnotherFilesRightsBeforeItsFirstByte)
{
    WriteHostFile(Host("private.doc"), PatternBytes(10));
#ifndef _WIN32
    ASSERT_EQ(chmod(Host("private.doc").c_str(), 0600), 0);
#endif
    const HANDLE model = CreateFileA(Windows("private.doc").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(model, INVALID_HANDLE_VALUE);
    const HANDLE fresh = CreateFileA(Windows("content.tmp").c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_DELETE,
                                     nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(fresh, INVALID_HANDLE_VALUE);

    // The rights go from the first handle to the second, and no content goes with them.
    EXPECT_NE(CopyAccessRights(model, fresh), 0);
    EXPECT_EQ(std::filesystem::file_size(Host("content.tmp")), 0u);
#ifndef _WIN32
    struct stat status {};
    ASSERT_EQ(stat(Host("content.tmp").c_str(), &status), 0);
    // The mask drops the file type and keeps the permission bits: an ordinary file's 0100600
    // becomes 0600.
    EXPECT_EQ(status.st_mode & 07777, 0600u);
#endif
    DWORD written = 0;
    EXPECT_NE(WriteFile(fresh, "secret", 6, &written, nullptr), 0);
    EXPECT_EQ(written, 6u);
    EXPECT_NE(FlushFileBuffers(fresh), 0);
    EXPECT_NE(CloseHandle(fresh), 0);
    CloseHandle(model);
    EXPECT_TRUE(ReadHostFile(Host("content.tmp")) == (Bytes{'s', 'e', 'c', 'r', 'e', 't'}));
}

TEST_F(FileCalls, TheRunTimeLibraryCountsOrdinaryFilesOnly)
{
    std::filesystem::create_directory(Host("folder"));
    WriteHostFile(Host("file.bin"), PatternBytes(1234));

    EXPECT_TRUE(FileExists(Windows("file.bin")));
    EXPECT_FALSE(FileExists(Windows("folder")));
    EXPECT_FALSE(FileExists(Windows("missing")));
    // A path that leads through a file as if it were a folder is a plain "no", whereas the empty
    // name below is an error.
    EXPECT_FALSE(FileExists(Windows("file.bin") + "\\below"));
    EXPECT_THROW(FileExists(""), RunTimeError);

    EXPECT_EQ(FileLen(Windows("file.bin")), 1234);
    EXPECT_THROW(FileLen(Windows("folder")), RunTimeError);
    EXPECT_THROW(FileLen(Windows("missing")), RunTimeError);
    EXPECT_THROW(FileLen("C:\\dev\\null"), RunTimeError);
    EXPECT_THROW(FileLen(""), RunTimeError);

    EXPECT_THROW(Kill(Windows("folder")), RunTimeError);
    EXPECT_THROW(Kill(Windows("missing")), RunTimeError);
    // Last, because the checks above need the file in place.
    Kill(Windows("file.bin"));
    EXPECT_FALSE(HostFileExists(Host("file.bin")));
}

TEST_F(FileCalls, CreateDirectoryMakesOnlyTheLastLevel)
{
    EXPECT_NE(CreateDirectoryA(Windows("one").c_str(), nullptr), 0);
    EXPECT_EQ(CreateDirectoryA(Windows("one").c_str(), nullptr), 0);  // there already
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    WriteHostFile(Host("a file"), PatternBytes(1));
    EXPECT_EQ(CreateDirectoryA(Windows("a file").c_str(), nullptr), 0);  // taken by a file: the same answer
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(CreateDirectoryA((Windows("two") + "\\three").c_str(), nullptr), 0);
    // A missing parent must give a different error, or a caller that accepts "there already" would
    // go on without a folder.
    EXPECT_NE(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_FALSE(HostFileExists(Host("two")));
    EXPECT_EQ(CreateDirectoryA("D:\\elsewhere", nullptr), 0);
}

TEST_F(FileCalls, AFolderOrANameThatCannotBeMappedIsNotOpened)
{
    std::filesystem::create_directory(Host("folder"));
    EXPECT_EQ(Open(Windows("folder")), INVALID_HANDLE_VALUE);
    // Neither name has a drive or a root. Open creates missing files, so absence cannot be what
    // makes these two fail.
    EXPECT_EQ(Open("relative.bin"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(Open(""), INVALID_HANDLE_VALUE);
}

}  // namespace

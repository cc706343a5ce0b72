// The file calls the split and the join lean on to lose nothing: the open dispositions, the
// identity query, the one-step replace, the folder listing, and a delete that refuses when it
// cannot tell whether the file is held.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <vector>

#include "FaultInjection.h"
#include "FileLayer.h"
#include "HeldFile.h"
#include "TempDesktop.h"
#include "TestFiles.h"

using namespace FileLayer;

namespace {

// Runs the Windows-style file calls on real files in a scratch folder and judges them from the
// host's side. Host builds a file's host path and Windows converts it for the call; the outcome is
// then read back with the host helpers, so the calls are not their own witness. Files get patterns
// of different length or seed wherever it matters whose bytes ended up under a name. A refused
// call is checked for what it left behind as well as for its result.
class FileCallsForSafety : public ::testing::Test {
protected:
    std::string Host(const std::string& name) const { return desktop.Root() + "/" + name; }
    std::string Windows(const std::string& name) const { return WindowsPath(Host(name)); }

    // The share mode defaults to 0, so a handle from here keeps others from reading or writing the
    // file until the caller closes it. Failure comes back as INVALID_HANDLE_VALUE, not as an
    // exception.
    static HANDLE Open(const std::string& windowsPath, DWORD access, DWORD disposition, DWORD share = 0)
    {
        return CreateFileA(windowsPath.c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    }

    // Returns a set because the order of a listing is not fixed.
    std::set<std::string> Listed(const std::string& pattern)
    {
        std::set<std::string> names;
        WIN32_FIND_DATAA data;
        const HANDLE listing = FindFirstFileA(Windows(pattern).c_str(), &data);
        if (listing == INVALID_HANDLE_VALUE) {
            // An empty result is only right when nothing matched; a listing that failed for
            // another reason must not pass for an empty one.
            EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
            return names;
        }
        // FindFirstFileA has already filled in the first entry, so it is stored before the next
        // one is asked for.
        do {
            names.insert(data.cFileName);
        } while (FindNextFileA(listing, &data) != 0);
        // Tells the real end of the listing from an error halfway, and is read before FindClose
        // can change the last error.
        EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
        EXPECT_NE(FindClose(listing), 0);
        return names;
    }

    TempDesktop desktop;
};

TEST_F(FileCallsForSafety, EachDispositionOpensOrCreatesAsItSays)
{
    WriteHostFile(Host("there.bin"), PatternBytes(10));
    // The rows share one folder and run in order. there.bin exists throughout, so CREATE_NEW must
    // fail on it and yet leave it in place, while OPEN_ALWAYS opens it and also creates
    // always.bin.
    const struct {
        const char* name;
        DWORD disposition;
        bool opens;
        bool existsAfter;
    } cases[] = {
        {"there.bin", OPEN_EXISTING, true, true},  {"missing.bin", OPEN_EXISTING, false, false},
        {"there.bin", CREATE_NEW, false, true},    {"new.bin", CREATE_NEW, true, true},
        {"there.bin", OPEN_ALWAYS, true, true},    {"always.bin", OPEN_ALWAYS, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " with disposition " + std::to_string(c.disposition));
        const HANDLE handle = Open(Windows(c.name), GENERIC_READ | GENERIC_WRITE, c.disposition);
        EXPECT_EQ(handle != INVALID_HANDLE_VALUE, c.opens);
        if (handle != INVALID_HANDLE_VALUE) {
            // there.bin is opened again by a later row, and a handle left open with share mode 0
            // would make that fail.
            EXPECT_NE(CloseHandle(handle), 0);
        }
        EXPECT_EQ(HostFileExists(Host(c.name)), c.existsAfter);
    }
    EXPECT_TRUE(ReadHostFile(Host("there.bin")) == PatternBytes(10));  // never truncated
}

#ifndef _WIN32  // POSIX only: symbolic links
TEST_F(FileCallsForSafety, NothingIsCreatedThroughALinkButAnExistingFileIsReadThroughOne)
{
    // The link points at a name that does not exist. A plain create on POSIX follows such a link
    // and makes the file at its far end, outside the name that was asked for.
    std::filesystem::create_symlink(Host("target.bin"), Host("dangling"));
    for (const DWORD disposition : {OPEN_ALWAYS, CREATE_NEW}) {
        EXPECT_EQ(Open(Windows("dangling"), GENERIC_READ | GENERIC_WRITE, disposition), INVALID_HANDLE_VALUE);
        EXPECT_FALSE(HostFileExists(Host("target.bin")));
    }

    WriteHostFile(Host("real.bin"), PatternBytes(10));
    std::filesystem::create_symlink(Host("real.bin"), Host("link"));
    const HANDLE throughLink = Open(Windows("link"), GENERIC_READ, OPEN_EXISTING);
    ASSERT_NE(throughLink, INVALID_HANDLE_VALUE);
    unsigned char buffer[16];
    DWORD read = 0;
    EXPECT_NE(ReadFile(throughLink, buffer, sizeof buffer, &read, nullptr), 0);
    // The buffer holds 16 bytes and the file 10, so the count shows that the target was read to
    // its end.
    EXPECT_EQ(read, 10u);
    CloseHandle(throughLink);
}
#endif

TEST_F(FileCallsForSafety, AnIdentityHandleIgnoresHoldersAndTellsTheSameFileApart)
{
    WriteHostFile(Host("a.bin"), PatternBytes(10));
    // The same bytes as a.bin, so only the identity, not the content or the size, can tell the two
    // apart.
    WriteHostFile(Host("b.bin"), PatternBytes(10));
    // A second name for the same file, which a comparison of paths would take for another one.
    std::filesystem::create_hard_link(Host("a.bin"), Host("also-a.bin"));
    const HANDLE held = Open(Windows("a.bin"), GENERIC_READ, OPEN_EXISTING);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);

    auto identity = [&](const std::string& name) {
        // Access 0 asks neither to read nor to write, so it does not conflict with the holder's
        // share mode.
        const HANDLE handle = Open(Windows(name), 0, OPEN_EXISTING, FILE_SHARE_READ | FILE_SHARE_WRITE);
        EXPECT_NE(handle, INVALID_HANDLE_VALUE) << name;
        BY_HANDLE_FILE_INFORMATION info;
        EXPECT_NE(GetFileInformationByHandle(handle, &info), 0);
        CloseHandle(handle);
        // The file index comes in two halves and is only unique within one volume, so all three
        // numbers are compared.
        return std::tuple(info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow);
    };
    BY_HANDLE_FILE_INFORMATION heldInfo;
    ASSERT_NE(GetFileInformationByHandle(held, &heldInfo), 0);
    const auto heldIdentity = std::tuple(heldInfo.dwVolumeSerialNumber, heldInfo.nFileIndexHigh, heldInfo.nFileIndexLow);
    EXPECT_EQ(identity("a.bin"), heldIdentity);  // opened although a.bin is held with share mode 0
    EXPECT_EQ(identity("also-a.bin"), heldIdentity);
    EXPECT_NE(identity("b.bin"), heldIdentity);
    CloseHandle(held);
}

TEST_F(FileCallsForSafety, MoveReplacesAnOrdinaryTargetInOneStepAndRefusesAReadOnlyOrHeldOne)
{
    const DWORD replace = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
    WriteHostFile(Host("new.bin"), PatternBytes(20, 1));
    WriteHostFile(Host("old.bin"), PatternBytes(10, 2));
    // Without the replace flag an existing target makes the move fail, and both files must survive
    // for the next line to work on.
    EXPECT_EQ(MoveFileExA(Windows("new.bin").c_str(), Windows("old.bin").c_str(), 0), 0);  // no replace asked
    EXPECT_NE(MoveFileExA(Windows("new.bin").c_str(), Windows("old.bin").c_str(), replace), 0);
    EXPECT_TRUE(ReadHostFile(Host("old.bin")) == PatternBytes(20, 1));
    EXPECT_FALSE(HostFileExists(Host("new.bin")));

    WriteHostFile(Host("new.bin"), PatternBytes(20, 3));
    MakeReadOnly(Host("old.bin"));
    // On POSIX a rename needs rights on the folder, not on the file it replaces, so the read-only
    // state has to be checked separately for this to be refused.
    EXPECT_EQ(MoveFileExA(Windows("new.bin").c_str(), Windows("old.bin").c_str(), replace), 0);
    EXPECT_TRUE(ReadHostFile(Host("old.bin")) == PatternBytes(20, 1));

    WriteHostFile(Host("held.bin"), PatternBytes(5, 4));
    {
        // The holder lives only for the attempt; the content is read back after it has gone.
        HeldFile holder(Host("held.bin"));
        EXPECT_EQ(MoveFileExA(Windows("new.bin").c_str(), Windows("held.bin").c_str(), replace), 0);
    }
    EXPECT_TRUE(ReadHostFile(Host("held.bin")) == PatternBytes(5, 4));
    std::filesystem::create_directory(Host("folder"));
    EXPECT_EQ(MoveFileExA(Windows("new.bin").c_str(), Windows("folder").c_str(), replace), 0);
    // The source still has the bytes of seed 3 after three refusals: a read-only target, a held
    // one and a folder.
    EXPECT_TRUE(ReadHostFile(Host("new.bin")) == PatternBytes(20, 3));
}

#ifndef _WIN32  // POSIX only: faults injected into the host's file calls
TEST_F(FileCallsForSafety, AMoveWithoutReplaceLeavesAFileThatTookTheNameAfterItsCheck)
{
    WriteHostFile(Host("new.bin"), PatternBytes(20, 1));
    {
        // The target is free when the move looks and taken when it renames. A plain rename would
        // silently overwrite the newcomer.
        ScopedIoFault fault(IoFault::NameTakenAtRename);
        EXPECT_EQ(MoveFileExA(Windows("new.bin").c_str(), Windows("target.bin").c_str(), MOVEFILE_WRITE_THROUGH), 0);
    }
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    // Both sides are checked: the newcomer keeps its own bytes and the source stays under its old
    // name, so nothing is lost.
    EXPECT_TRUE(ReadHostFile(Host("target.bin")) == Bytes({'t', 'a', 'k', 'e', 'n'}));
    EXPECT_TRUE(ReadHostFile(Host("new.bin")) == PatternBytes(20, 1));
}
#endif

#ifndef _WIN32  // POSIX only: names that differ in case are one name on Windows
TEST_F(FileCallsForSafety, TheListingMatchesStarAndQuestionMarkOnly)
{
    // The brackets are the trap: read as a character class, "a[1]" would match a1.doc and miss the
    // names that really hold brackets. The others differ in the case of one letter or lack the
    // blank and number at the end.
    for (const char* name : {"a[1].doc Disk 1", "a[1].doc Disk 22", "a1.doc Disk 1", "A[1].doc Disk 3", "a[1].doc Disk"})
        WriteHostFile(Host(name), {});
    std::filesystem::create_directory(Host("a[1].doc Disk 9"));

    EXPECT_EQ(Listed("a[1].doc Disk *"),
              (std::set<std::string>{"a[1].doc Disk 1", "a[1].doc Disk 22", "a[1].doc Disk 9"}));
    // A question mark stands for exactly one character, so "Disk 22" drops out.
    EXPECT_EQ(Listed("a[1].doc Disk ?"), (std::set<std::string>{"a[1].doc Disk 1", "a[1].doc Disk 9"}));
    EXPECT_EQ(Listed("nothing *"), std::set<std::string>{});

    WIN32_FIND_DATAA data;
    const HANDLE listing = FindFirstFileA(Windows("a[1].doc Disk ?").c_str(), &data);
    ASSERT_NE(listing, INVALID_HANDLE_VALUE);
    // Folders are listed along with files, so a caller that wants only files must look at the
    // attribute.
    bool sawFolder = false;
    do {
        if (std::string(data.cFileName) == "a[1].doc Disk 9")
            sawFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    } while (FindNextFileA(listing, &data) != 0);
    FindClose(listing);
    EXPECT_TRUE(sawFolder);

    EXPECT_EQ(FindFirstFileA((Windows("no such folder") + "\\*").c_str(), &data), INVALID_HANDLE_VALUE);
}
#endif

// A name the system will not look up is no answer to whether a piece is there.
TEST_F(FileCallsForSafety, ANameTooLongForTheSystemIsAnErrorNotAbsence)
{
    std::vector<std::string> tooLong = {Windows(std::string(300, 'x'))};  // a name longer than any
#ifndef _WIN32
    // Every turn adds two bytes until the path passes 4200. Without the "C:" it is still longer
    // than Linux's PATH_MAX of 4096, while each name is a single letter, so the length of the
    // whole path is what fails.
    std::string deep = Windows("d");  // a path longer than PATH_MAX, of short names
    while (deep.size() <= 4200)
        deep += "\\d";
    tooLong.push_back(deep);
#endif
    for (const std::string& path : tooLong) {
        // Either answer from FileExists would be wrong here, so returning at all is a failure.
        try {
            FileExists(path);
            ADD_FAILURE() << "taken for absent: " << path.size() << " bytes";
        } catch (const RunTimeError& error) {
            EXPECT_EQ(error.Path(), path);
#ifndef _WIN32
            EXPECT_EQ(error.Reason(), std::strerror(ENAMETOOLONG));
#else
            EXPECT_FALSE(error.Reason().empty());
#endif
        }
    }
}

#ifndef _WIN32  // POSIX only: faults injected into open(2)
TEST_F(FileCallsForSafety, ADeleteThatCannotTellWhetherTheFileIsHeldRefuses)
{
    WriteHostFile(Host("f.bin"), PatternBytes(10));
    // The file really is held, so a delete that took the failed check for "not in use" would
    // remove a file someone has open.
    HeldFile holder(Host("f.bin"));

    std::string reason;
    {
        // Confined to the call, so that the host check at the end runs without the fault.
        ScopedIoFault noDescriptorLeft(IoFault::OpenFails);  // the check cannot be made: EMFILE
        try {
            // If nothing is thrown, reason stays empty and the comparison below fails, so no
            // separate failure is needed here.
            Kill(Windows("f.bin"));
        } catch (const RunTimeError& error) {
            reason = error.Reason();
        }
    }

    // Why it cannot be told, in the system's words.
    EXPECT_EQ(reason, std::string("it cannot be told whether the file is in use: ") + std::strerror(EMFILE));
    EXPECT_TRUE(HostFileExists(Host("f.bin")));
}
#endif

}  // namespace

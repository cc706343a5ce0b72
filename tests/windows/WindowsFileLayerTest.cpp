// What the file layer gives on Windows that POSIX only emulates: share mode 0 and the read-only
// attribute of the system itself, folders and hidden files that are not counted, the replace and
// the listing of kernel32, the system's error texts, and C:\Windows\Desktop as the shell's desktop.
#include <gtest/gtest.h>

#include "FileLayer.h"

// After FileLayer.h: <windows.h> defines macros of the layer's constant names, with the same
// values, so the calls below pass the system's own constants.
#include <windows.h>

#include <shlobj.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>

#include "HeldFile.h"
#include "TempDesktop.h"
#include "TestFiles.h"

namespace fl = FileLayer;

namespace {

// Runs the file layer against real files, so that each check compares it with what the running
// system does. Every test gets its own WindowsFileLayer object and with it a TempDesktop; files
// are written under its root, named through Path, and then opened, deleted, moved or listed
// through `fl`. Failures come back in two ways: the Win32-like calls return 0 or
// INVALID_HANDLE_VALUE and leave a last error, while the others throw RunTimeError, which ErrorOf
// turns into text. SystemText fetches the system's message for an error code, so the expected
// texts hold in whatever language Windows runs.
std::string SystemText(DWORD error)
{
    char buffer[512];
    // IGNORE_INSERTS leaves placeholders such as %1 in the text; without it the call would look
    // for arguments that are not passed. The result counts the characters without the terminator
    // and is 0 on failure, which makes the text empty.
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                                        buffer, sizeof buffer, nullptr);
    std::string text(buffer, length);
    // System messages end in a line break. It is cut off so that the text can be found inside a
    // longer message, whether or not that message kept the break.
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

// Asks for CSIDL_DESKTOPDIRECTORY, the folder on disk, as opposed to the shell's virtual desktop,
// which has no path.
std::string ShellDesktop()
{
    char folder[MAX_PATH] = {};
    // EXPECT and not ASSERT, because ASSERT can only be used in functions that return void. After
    // a failure the function goes on and returns what the buffer holds.
    EXPECT_EQ(SHGetFolderPathA(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, SHGFP_TYPE_CURRENT, folder), S_OK);
    return folder;
}

class WindowsFileLayer : public ::testing::Test {
protected:
    // The root is the parent of the Desktop folder, so these names lie beside the desktop and keep
    // their real path. That is why one string serves both the layer and the system's own calls.
    std::string Path(const std::string& name) const { return fl::WindowsPathFromHost(desktop.Root() + "\\" + name); }

    // Opens with share mode 0. A handle this returns must be closed before the test touches the
    // file again, or the test's own handle would refuse the next step.
    static fl::HANDLE Open(const std::string& path, fl::DWORD access, fl::DWORD disposition = OPEN_EXISTING)
    {
        return fl::CreateFileA(path.c_str(), access, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    }

    // The message of the RunTimeError that call throws; empty when it throws none.
    template <typename Call>
    static std::string ErrorOf(Call call)
    {
        // Only RunTimeError is turned into text; another exception passes through and fails the
        // test.
        try {
            call();
        } catch (const fl::RunTimeError& error) {
            return error.what();
        }
        return "";
    }

    TempDesktop desktop;
};

TEST_F(WindowsFileLayer, AFileHeldByAnotherProgramCannotBeOpenedDeletedOrReplaced)
{
    WriteHostFile(Path("held.bin"), PatternBytes(100));
    WriteHostFile(Path("new.bin"), PatternBytes(5));
    // Held in an optional so that the hold can be ended in the middle of the test, by reset.
    std::optional<HeldFile> holder;
    holder.emplace(Path("held.bin"), HeldFile::Sharing::None);

    for (const fl::DWORD access : {fl::DWORD{GENERIC_READ}, fl::DWORD{GENERIC_READ | GENERIC_WRITE}}) {
        EXPECT_EQ(Open(Path("held.bin"), access), INVALID_HANDLE_VALUE);
        // Has to be read straight after the open, since a later system call may overwrite the last
        // error.
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    }
    const std::string killError = ErrorOf([&] { fl::Kill(Path("held.bin")); });
    EXPECT_NE(killError.find(SystemText(ERROR_SHARING_VIOLATION)), std::string::npos) << killError;
    EXPECT_EQ(fl::MoveFileExA(Path("new.bin").c_str(), Path("held.bin").c_str(), MOVEFILE_REPLACE_EXISTING), 0);

    // Its identity can still be asked for, as the split asks to tell its source from its output.
    const fl::HANDLE identity = fl::CreateFileA(Path("held.bin").c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // The open asked for access 0, neither reading nor writing, so the holder's refusal to share
    // does not apply to it.
    EXPECT_NE(identity, INVALID_HANDLE_VALUE);
    fl::BY_HANDLE_FILE_INFORMATION information;
    EXPECT_NE(fl::GetFileInformationByHandle(identity, &information), 0);
    // The 64-bit file index comes in two halves of 32 bits; joining them with "or" accepts an
    // index that has bits in either half.
    EXPECT_NE(information.nFileIndexLow | information.nFileIndexHigh, 0u);
    EXPECT_NE(fl::CloseHandle(identity), 0);
    // The hold must end first, as it would refuse the read below too. 100 bytes, not 5, then show
    // that the replace changed nothing.
    holder.reset();
    EXPECT_TRUE(ReadHostFile(Path("held.bin")) == PatternBytes(100));
}

TEST_F(WindowsFileLayer, TheReadOnlyAttributeRefusesWritesDeletesAndReplacesButNotReads)
{
    WriteHostFile(Path("ro.bin"), PatternBytes(10));
    WriteHostFile(Path("new.bin"), PatternBytes(5));
    ASSERT_NE(SetFileAttributesA(Path("ro.bin").c_str(), FILE_ATTRIBUTE_READONLY), 0);

    const fl::HANDLE writing = Open(Path("ro.bin"), GENERIC_READ | GENERIC_WRITE);
    EXPECT_EQ(writing, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // Should the open succeed against expectation, its handle would make the following checks fail
    // for a second, misleading reason.
    if (writing != INVALID_HANDLE_VALUE)
        fl::CloseHandle(writing);
    const fl::HANDLE reading = Open(Path("ro.bin"), GENERIC_READ);
    EXPECT_NE(reading, INVALID_HANDLE_VALUE);
    // Closed before the delete and the replace, so that their refusal comes from the attribute and
    // not from this handle's share mode 0.
    EXPECT_NE(fl::CloseHandle(reading), 0);
    EXPECT_NE(ErrorOf([&] { fl::Kill(Path("ro.bin")); }), "");
    EXPECT_EQ(fl::MoveFileExA(Path("new.bin").c_str(), Path("ro.bin").c_str(), MOVEFILE_REPLACE_EXISTING), 0);
    EXPECT_TRUE(ReadHostFile(Path("ro.bin")) == PatternBytes(10));
    EXPECT_TRUE(fl::FileExists(Path("ro.bin")));  // read-only files still count
}

TEST_F(WindowsFileLayer, OnlyOrdinaryVisibleFilesCountAsFiles)
{
    ASSERT_NE(CreateDirectoryA(Path("folder").c_str(), nullptr), 0);
    for (const char* name : {"plain.bin", "hidden.bin", "system.bin"})
        WriteHostFile(Path(name), PatternBytes(1234));
    ASSERT_NE(SetFileAttributesA(Path("hidden.bin").c_str(), FILE_ATTRIBUTE_HIDDEN), 0);
    ASSERT_NE(SetFileAttributesA(Path("system.bin").c_str(), FILE_ATTRIBUTE_SYSTEM), 0);

    EXPECT_TRUE(fl::FileExists(Path("plain.bin")));
    EXPECT_FALSE(fl::FileExists(Path("hidden.bin")));
    EXPECT_FALSE(fl::FileExists(Path("system.bin")));
    EXPECT_FALSE(fl::FileExists(Path("folder")));
    EXPECT_FALSE(fl::FileExists(Path("missing.bin")));
    // A missing folder on the way is plain absence as well, although the system reports it with a
    // different error than a missing file.
    EXPECT_FALSE(fl::FileExists(Path("no folder\\missing.bin")));
    // One name of 300 characters is over the 255 that Windows file systems commonly allow.
    EXPECT_THROW(fl::FileExists(Path(std::string(300, 'n'))), fl::RunTimeError);  // no answer, not absence

    EXPECT_EQ(Open(Path("folder"), GENERIC_READ), INVALID_HANDLE_VALUE);
    EXPECT_NE(ErrorOf([&] { fl::FileLen(Path("folder")); }), "");
    EXPECT_NE(ErrorOf([&] { fl::Kill(Path("folder")); }), "");
    // Shows that the refused Kill left the folder in place.
    EXPECT_TRUE(std::filesystem::is_directory(Path("folder")));
    // A device name is no ordinary file either, and nothing is created for it.
    EXPECT_EQ(Open(Path("NUL"), GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS), INVALID_HANDLE_VALUE);
}

TEST_F(WindowsFileLayer, FileLenCountsBeyondFourGibibytes)
{
    // 5000000000 is 4294967296 + 705032704, so a length taken from the low 32 bits alone would
    // come out as 705032704. The sparse file has this length without filling the disk.
    MakeSparseFile(Path("large.bin"), 5000000000);
    EXPECT_EQ(fl::FileLen(Path("large.bin")), 5000000000);
}

TEST_F(WindowsFileLayer, RunTimeErrorsCarryTheSystemsOwnText)
{
    const std::string error = ErrorOf([&] { fl::FileLen(Path("missing.bin")); });
    // The message starts its account with the call and the path it was given, then a colon and the
    // system's text.
    EXPECT_NE(error.find("FileLen(\"" + Path("missing.bin") + "\"): "), std::string::npos) << error;
    EXPECT_NE(error.find(SystemText(ERROR_FILE_NOT_FOUND)), std::string::npos) << error;
    // Searching for an empty string succeeds in any text, so the check above means something only
    // if the system's text is not empty.
    EXPECT_FALSE(SystemText(ERROR_FILE_NOT_FOUND).empty());
}

TEST_F(WindowsFileLayer, TheReplaceTakesTheNewContentInOneStep)
{
    WriteHostFile(Path("container.bin"), PatternBytes(50, 1));
    WriteHostFile(Path("container.bin.new"), PatternBytes(80, 2));
    EXPECT_NE(fl::MoveFileExA(Path("container.bin.new").c_str(), Path("container.bin").c_str(),
                              MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH),
              0);
    // The lengths tell the contents apart: 80 bytes are the new file, 50 would be the old one.
    EXPECT_TRUE(ReadHostFile(Path("container.bin")) == PatternBytes(80, 2));
    EXPECT_FALSE(HostFileExists(Path("container.bin.new")));

    WriteHostFile(Path("other.bin"), PatternBytes(3, 3));
    // With flags 0 an existing target makes the move fail, and the 80 bytes must still be there
    // afterwards.
    EXPECT_EQ(fl::MoveFileExA(Path("other.bin").c_str(), Path("container.bin").c_str(), 0), 0);  // no replace asked
    EXPECT_TRUE(ReadHostFile(Path("container.bin")) == PatternBytes(80, 2));
}

TEST_F(WindowsFileLayer, TheListingGivesMatchingNamesWithoutDotsAndIgnoresCase)
{
    // "report.doc" lacks the " Disk " part and "other Disk 1" has another beginning, so three of
    // these five files match; the folder made below is the fourth match.
    for (const char* name : {"report.doc Disk 1", "report.doc Disk 12", "REPORT.DOC Disk 3b", "report.doc", "other Disk 1"})
        WriteHostFile(Path(name), PatternBytes(7));
    ASSERT_NE(CreateDirectoryA(Path("report.doc Disk 2").c_str(), nullptr), 0);

    // Sets, because the system promises no order for a listing.
    std::set<std::string> names;
    std::set<std::string> folders;
    fl::WIN32_FIND_DATAA data;
    const fl::HANDLE listing = fl::FindFirstFileA(Path("report.doc Disk *").c_str(), &data);
    // ASSERT stops the test here, as the loop would otherwise read data that was never filled.
    ASSERT_NE(listing, INVALID_HANDLE_VALUE);
    // The first call has already delivered an entry, so the body runs before the next one is asked
    // for.
    do {
        names.insert(data.cFileName);
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            folders.insert(data.cFileName);
        else
            EXPECT_EQ(data.nFileSizeLow, 7u) << data.cFileName;
    } while (fl::FindNextFileA(listing, &data) != 0);
    // The loop ends on 0 both at the end of the listing and on a failure; only the error tells
    // them apart. It is read before FindClose, which could change it.
    EXPECT_EQ(fl::GetLastError(), static_cast<fl::DWORD>(ERROR_NO_MORE_FILES));
    EXPECT_NE(fl::FindClose(listing), 0);
    EXPECT_EQ(names, (std::set<std::string>{"report.doc Disk 1", "report.doc Disk 12", "REPORT.DOC Disk 3b",
                                            "report.doc Disk 2"}));
    EXPECT_EQ(folders, std::set<std::string>{"report.doc Disk 2"});

    // "*" alone never gives "." or "..".
    const fl::HANDLE all = fl::FindFirstFileA(Path("*").c_str(), &data);
    ASSERT_NE(all, INVALID_HANDLE_VALUE);
    do {
        EXPECT_STRNE(data.cFileName, ".");
        EXPECT_STRNE(data.cFileName, "..");
    } while (fl::FindNextFileA(all, &data) != 0);
    fl::FindClose(all);

    EXPECT_EQ(fl::FindFirstFileA(Path("nothing *").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(fl::GetLastError(), static_cast<fl::DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(fl::FindFirstFileA(Path("no folder\\*").c_str(), &data), INVALID_HANDLE_VALUE);
    // A folder that does not exist must give another error than a folder without matches, so that
    // a caller can tell "nothing there" from "could not look".
    EXPECT_NE(fl::GetLastError(), static_cast<fl::DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(WindowsFileLayer, WindowsDesktopStandsForTheShellsDesktopFolder)
{
    const std::string shell = ShellDesktop();
    // The rest of the test relies on this: the folder created at the end goes wherever the shell's
    // desktop is.
    EXPECT_EQ(shell, desktop.Root() + "\\Desktop");  // the temporary desktop is the shell's now
    EXPECT_EQ(fl::DesktopFolder(), shell);

    // Pairs of an engine path and the host path expected for it. Case and slash direction do not
    // matter for the match, but it must end at a whole folder name: "DesktopNot" stays as it is.
    const struct {
        std::string windows;
        std::string system;
    } cases[] = {
        {"C:\\Windows\\Desktop", shell},
        {"C:\\Windows\\Desktop\\Kestrovane1\\report.doc Disk 1", shell + "\\Kestrovane1\\report.doc Disk 1"},
        {"c:\\WINDOWS\\desktop\\Kestrovane1", shell + "\\Kestrovane1"},
        {"C:/Windows/Desktop/Kestrovane1/a.doc", shell + "\\Kestrovane1\\a.doc"},
        {"C:\\Windows\\Desktop\\..\\System32\\x.dll", "C:\\Windows\\System32\\x.dll"},  // resolved first
        {"C:\\Windows\\DesktopNot\\a", "C:\\Windows\\DesktopNot\\a"},
        {"C:\\Windows\\a\\..\\Desktop\\b", shell + "\\b"},
        {"D:\\Data\\report.doc", "D:\\Data\\report.doc"},
        {"\\\\server\\share\\report.doc", "\\\\server\\share\\report.doc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fl::HostPathFromWindows(c.windows), c.system) << c.windows;

    // Relative paths, and a rooted one without a drive, depend on the current folder or drive and
    // so name no fixed file.
    for (const char* refused : {"", "report.doc", "Kestrovane1\\report.doc", "\\Windows\\Desktop\\a"})
        EXPECT_THROW(fl::HostPathFromWindows(refused), fl::RunTimeError) << refused;
    // The length 6 is given because a plain literal would end at the zero character and pass as
    // "C:\a".
    EXPECT_THROW(fl::HostPathFromWindows(std::string("C:\\a\0b", 6)), fl::RunTimeError);

    // Back the other way, the desktop and what lies below it take the engine's name; a real
    // folder C:\Windows\Desktop elsewhere cannot be named, its name being the desktop's.
    EXPECT_EQ(fl::WindowsPathFromHost(shell), "C:\\Windows\\Desktop");
    EXPECT_EQ(fl::WindowsPathFromHost(shell + "\\Kestrovane1\\a.doc"), "C:\\Windows\\Desktop\\Kestrovane1\\a.doc");
    std::string lowerCase = shell;
    std::transform(lowerCase.begin(), lowerCase.end(), lowerCase.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
    // The desktop is recognised in lower case too, and the result bears the engine's own spelling
    // with backslashes.
    EXPECT_EQ(fl::WindowsPathFromHost(lowerCase + "/b.doc"), "C:\\Windows\\Desktop\\b.doc");
    EXPECT_EQ(fl::WindowsPathFromHost(shell + "Not\\c.doc"), shell + "Not\\c.doc");
    EXPECT_THROW(fl::WindowsPathFromHost("C:\\Windows\\Desktop\\a.doc"), fl::RunTimeError);

    // The engine's own split lands there.
    const fl::BOOL made = fl::CreateDirectoryA("C:\\Windows\\Desktop\\Kestrovane1", nullptr);
    EXPECT_NE(made, 0);
    // Looks under the shell's path, which shows that CreateDirectoryA maps its argument like the
    // other calls.
    EXPECT_TRUE(std::filesystem::is_directory(shell + "\\Kestrovane1"));
}

TEST_F(WindowsFileLayer, CommandLinePathsAreResolvedAgainstTheCurrentFolder)
{
    // The current folder belongs to the whole process, so it is kept here and restored at the end
    // for the tests that follow.
    char previous[MAX_PATH];
    ASSERT_NE(GetCurrentDirectoryA(MAX_PATH, previous), 0u);
    ASSERT_NE(CreateDirectoryA(Path("work").c_str(), nullptr), 0);
    ASSERT_NE(SetCurrentDirectoryA(Path("work").c_str()), 0);
    const std::string work = Path("work");

    EXPECT_EQ(fl::WindowsPathFromCommandLine("report.doc"), work + "\\report.doc");
    EXPECT_EQ(fl::WindowsPathFromCommandLine(".\\sub/report.doc"), work + "\\sub\\report.doc");
    EXPECT_EQ(fl::WindowsPathFromCommandLine("..\\report.doc"), desktop.Root() + "\\report.doc");
    EXPECT_EQ(fl::WindowsPathFromCommandLine("D:\\x\\report.doc"), "D:\\x\\report.doc");
    // "a" and "b" are never created: the dots are resolved in the text alone, "a/./b/../c.doc"
    // becoming "a\c.doc".
    EXPECT_EQ(fl::WindowsPathFromHost(desktop.Root() + "/a/./b/../c.doc"), desktop.Root() + "\\a\\c.doc");
    EXPECT_THROW(fl::WindowsPathFromHost("relative.doc"), fl::RunTimeError);

    ASSERT_NE(SetCurrentDirectoryA(previous), 0);
}

// A device's name and a share that cannot be reached name no file: the reason names the path as
// typed, not the last part the engine would name ("nul", "r.doc").
TEST_F(WindowsFileLayer, ACommandLinePathThatNamesNoFileIsRefusedAsTyped)
{
    const struct {
        std::string typed;
        // Left empty for the unreachable shares, where only the typed path and the colon are
        // compared; the check for a non-empty reason covers the rest.
        const char* reason;  // its start
    } cases[] = {
        {"nul", "a device, not a file"},
        {"COM1", "a device, not a file"},
        {"\\\\.\\nul", "a device, not a file"},
        {"\\\\nosuchserver\\share\\r.doc", ""},
        {"//nosuchserver/share/folder/r.doc", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        try {
            const std::string mapped = fl::WindowsPathFromCommandLine(c.typed);
            ADD_FAILURE() << "mapped to " << mapped;
        } catch (const fl::RunTimeError& error) {
            EXPECT_EQ(error.Path(), c.typed);
            // rfind with position 0 can match only at the start, so this asks whether the text
            // begins with, say, "nul: a device, not a file".
            EXPECT_EQ(fl::FailureReason(error).rfind(c.typed + ": " + c.reason, 0), 0u) << fl::FailureReason(error);
            EXPECT_FALSE(error.Reason().empty());
        }
    }
}

}  // namespace

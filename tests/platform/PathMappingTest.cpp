// Windows-form paths and host paths, both ways, and where the desktop folder comes from.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <filesystem>

#include "FileLayer.h"
#include "TempDesktop.h"
#include "TestFiles.h"

using namespace FileLayer;

namespace {

// U+F05C, which holds a host name's backslash in the Windows form.
const std::string StandIn = "\xEF\x81\x9C";

// Checks path conversion through tables of cases, under three fixtures that differ in the
// process-wide state they touch. PathMapping takes its desktop from a TempDesktop, and its
// expected values are built from desktop.Desktop(). CommandLinePath changes the current folder and
// DesktopFolderSource the environment, so each saves the old state in SetUp and puts it back in
// TearDown. Refusals are expected as RunTimeError, and one test also compares the path and the
// reason it carries.
class PathMapping : public ::testing::Test {
protected:
    TempDesktop desktop;
};

TEST_F(PathMapping, DriveCIsTheRootAndItsDesktopIsTheUsersDesktop)
{
    const std::string d = desktop.Desktop();
    // The drive letter and the Windows\Desktop prefix match in any case, while the other names
    // keep theirs. Only that prefix is special: C:\Windows\System stays /Windows/System. Dots and
    // empty names are resolved in the text, so C:\Data\.\sub\..\x drops ".", then "sub" with its
    // "..", and leaves /Data/x.
    const struct {
        std::string windows;
        std::string host;
    } cases[] = {
        {"C:\\", "/"},
        {"C:\\Data\\report.doc", "/Data/report.doc"},
        {"c:\\Data\\My File.txt", "/Data/My File.txt"},
        {"C:\\Windows\\Desktop", d},
        {"C:\\Windows\\Desktop\\Kestrovane1\\report.doc Disk 10", d + "/Kestrovane1/report.doc Disk 10"},
        {"C:\\WINDOWS\\desktop\\Kestrovane1", d + "/Kestrovane1"},
        {"C:\\Windows\\System", "/Windows/System"},
        {"C:\\Data\\.\\sub\\..\\x", "/Data/x"},
        {"C:\\Data\\\\x\\", "/Data/x"},
        {"C:\\Data\\x:y", "/Data/x:y"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HostPathFromWindows(c.windows), c.host) << c.windows;
}

TEST_F(PathMapping, APathThatCannotBeExpressedOnTheHostIsRefused)
{
    // A path needs drive C, a backslash after the colon and no forward slash. Climbing above the
    // root is an error, not clamped as the kernel would do: in C:\Data\..\..\etc the first ".."
    // reaches the root and the second has nowhere to go. The last entry gives its length, 11,
    // because a plain literal would end at the NUL and lose the "b".
    const std::string refused[] = {
        "",
        "report.doc",
        "C:report.doc",
        "\\Data\\report.doc",
        "D:\\Data\\report.doc",
        "\\\\server\\share\\file",
        "C:\\..\\etc\\passwd",
        "C:\\Data\\..\\..\\etc",
        "C:\\Data/report.doc",
        "C:/Data/report.doc",
        std::string("C:\\Data\\a\0b", 11),
    };
    for (const std::string& path : refused)
        EXPECT_THROW(HostPathFromWindows(path), RunTimeError) << path;
}

TEST_F(PathMapping, HostPathsComeBackInWindowsFormWithTheDesktopFirst)
{
    const std::string d = desktop.Desktop();
    std::string sibling = d + "2/x";  // starts like the desktop's name but is not inside it
    // Only the separators change here; the table puts "C:" in front. The sibling must come out as
    // an ordinary path, which fails if the desktop is matched as a bare string prefix and not up
    // to a separator.
    std::replace(sibling.begin(), sibling.end(), '/', '\\');
    const struct {
        std::string host;
        std::string windows;
        // Differs from host only where the host path was not in its simplest form:
        // /data//x/./y/../z becomes C:\data\x\z, which can only give back /data/x/z.
        std::string hostAgain;  // what the Windows form maps back to
    } cases[] = {
        {"/", "C:\\", "/"},
        {"/Data/report.doc", "C:\\Data\\report.doc", "/Data/report.doc"},
        {"/data//x/./y/../z", "C:\\data\\x\\z", "/data/x/z"},
        {d, "C:\\Windows\\Desktop", d},
        {d + "/Kestrovane1/report.doc", "C:\\Windows\\Desktop\\Kestrovane1\\report.doc", d + "/Kestrovane1/report.doc"},
        {d + "2/x", "C:" + sibling, d + "2/x"},
        {"/windows/system32", "C:\\windows\\system32", "/windows/system32"},
        // Any byte but "/" and NUL may be in a host name; a backslash is held as U+F05C.
        {"/Data/back\\slash.doc", "C:\\Data\\back" + StandIn + "slash.doc", "/Data/back\\slash.doc"},
        {d + "/\\\\x\\/y\\", "C:\\Windows\\Desktop\\" + StandIn + StandIn + "x" + StandIn + "\\y" + StandIn,
         d + "/\\\\x\\/y\\"},
        {"/Data/\x01\xff*?:<>|\"", "C:\\Data\\\x01\xff*?:<>|\"", "/Data/\x01\xff*?:<>|\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WindowsPathFromHost(c.host), c.windows) << c.host;
        // Starts from the expected Windows form, not from the result above, so an error in one
        // direction does not disturb the check of the other.
        EXPECT_EQ(HostPathFromWindows(c.windows), c.hostAgain) << c.windows;
    }
}

TEST_F(PathMapping, ReasonsAndNamesAreSpeltAsTheHostSpellsThem)
{
    // The text is a whole message, not a path: the three bytes of U+F05C are turned back into a
    // backslash wherever they stand, and the rest is left alone.
    EXPECT_EQ(HostSpelling("back" + StandIn + "slash.doc Disk 3: No space left on device"),
              "back\\slash.doc Disk 3: No space left on device");
    EXPECT_EQ(HostSpelling("report.doc"), "report.doc");
    EXPECT_EQ(HostSpelling(""), "");
}

TEST_F(PathMapping, AHostPathThatCannotBeExpressedInWindowsFormIsRefused)
{
    // Each absolute path here would lose its identity on the way back, so refusing keeps the
    // mapping reversible. The desktop prefix is caught in any case, since C:\windows\DESKTOP means
    // the user's desktop as well.
    const std::string refused[] = {
        "",
        "relative/path",
        "/Data/stand" + StandIn + "in",  // would come back with a backslash
        "/Windows/Desktop/x",  // would come back as the user's desktop
        "/windows/DESKTOP",
        std::string("/a\0b", 4),
    };
    for (const std::string& path : refused)
        EXPECT_THROW(WindowsPathFromHost(path), RunTimeError) << path;
}

// Paths given on the command line, from a current folder that holds links: root/lnk is a link to
// the folder root/real/sub, root/alias a link to the file root/real/f, and root/f another file.
class CommandLinePath : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With a null buffer getcwd allocates the result itself, so it is copied into the member
        // and then freed. It has to be read before the chdir below, or TearDown would have nowhere
        // to return to.
        char* previous = getcwd(nullptr, 0);
        ASSERT_NE(previous, nullptr);
        m_previousFolder = previous;
        std::free(previous);

        // The temporary folder may itself lie behind a link. Expected paths are built from root,
        // so it must already be in the resolved form that the conversion yields.
        root = std::filesystem::canonical(scratch.Root()).string();
        std::filesystem::create_directories(root + "/real/sub");
        WriteHostFile(root + "/real/f", PatternBytes(1));
        WriteHostFile(root + "/f", PatternBytes(2));
        // A relative link target is read from the folder that holds the link, so "real/sub" means
        // root/real/sub whatever the current folder is.
        std::filesystem::create_directory_symlink("real/sub", root + "/lnk");
        std::filesystem::create_symlink("real/f", root + "/alias");
        ASSERT_EQ(chdir(root.c_str()), 0);
    }
    // Runs before the members are destroyed, so the process has left root by the time scratch goes
    // away.
    void TearDown() override { EXPECT_EQ(chdir(m_previousFolder.c_str()), 0); }

    // The Windows form of a host path below root.
    std::string UnderRoot(const std::string& relative) const
    {
        std::string windows = "C:" + root + (relative.empty() ? "" : "/" + relative);
        std::replace(windows.begin(), windows.end(), '/', '\\');
        return windows;
    }

    TempDesktop scratch;
    std::string root;  // the scratch folder as the system resolves it

private:
    std::string m_previousFolder;
};

TEST_F(CommandLinePath, ResolvesTheFolderAsTheSystemDoesAndKeepsTheName)
{
    // The folder part is resolved through links and the last name is appended untouched, which is
    // why "alias" stays "alias". Where the argument ends in a slash, "." or "..", there is no name
    // to keep and the whole of it is resolved: "lnk/" gives real/sub, and "lnk/.." gives that
    // folder's parent, real.
    const struct {
        std::string argument;
        std::string underRoot;
    } cases[] = {
        {"f", "f"},
        {"./f", "f"},
        {"lnk/../f", "real/f"},  // the kernel climbs from the link's target, not from "lnk"
        {root + "/lnk/../f", "real/f"},
        {"lnk//x", "real/sub/x"},  // a name that does not exist yet is kept too
        {"alias", "alias"},         // a link to a file keeps its own name
        {"lnk/", "real/sub"},
        {"lnk/..", "real"},
        {".", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WindowsPathFromCommandLine(c.argument), UnderRoot(c.underRoot)) << c.argument;
    // Kept out of the table because UnderRoot can only express paths at or below root.
    EXPECT_EQ(WindowsPathFromCommandLine("/"), "C:\\");
}

TEST_F(CommandLinePath, AnArgumentThatCannotBeResolvedOrMappedIsRefusedByName)
{
    const struct {
        std::string argument;
        std::string reason;
    } cases[] = {
        {"", "the path is empty"},
        {"missing/f", "No such file or directory"},
        {"f/x", "Not a directory"},
        {"stand" + StandIn + "in", "a name holds the character U+F05C, which stands for a backslash in the program's paths"},
        {"lnk/" + StandIn, "a name holds the character U+F05C, which stands for a backslash in the program's paths"},
    };
    for (const auto& c : cases) {
        // EXPECT_THROW would not show the exception's contents. Path() must be the argument as
        // typed, not a resolved or converted form, so that the user recognises it.
        try {
            WindowsPathFromCommandLine(c.argument);
            ADD_FAILURE() << c.argument << " was accepted";
        } catch (const RunTimeError& error) {
            EXPECT_EQ(error.Path(), c.argument);
            EXPECT_EQ(error.Reason(), c.reason);
        }
    }
    // The counterpart of the refusals above: a real backslash in a name is accepted and held as
    // U+F05C, and the link before it is still resolved.
    EXPECT_EQ(WindowsPathFromCommandLine("lnk/back\\slash"), UnderRoot("real/sub/back" + StandIn + "slash"));
}

TEST_F(CommandLinePath, ARelativeArgumentInADeletedFolderIsRefusedAndAnAbsoluteOneStillMaps)
{
    ASSERT_EQ(mkdir("gone", 0700), 0);
    ASSERT_EQ(chdir("gone"), 0);
    // The folder is removed by its absolute path while it is still the current one. From here on
    // the current folder has no path that a relative argument could be joined to.
    ASSERT_EQ(rmdir((root + "/gone").c_str()), 0);

    EXPECT_THROW(WindowsPathFromCommandLine("x"), RunTimeError);
    EXPECT_THROW(WindowsPathFromCommandLine("./x"), RunTimeError);
    // An absolute argument never needs the current folder. TearDown relies on the same thing, as
    // getcwd gave it an absolute path.
    EXPECT_EQ(WindowsPathFromCommandLine(root + "/f"), UnderRoot("f"));
}

class DesktopFolderSource : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"XDG_DESKTOP_DIR", "XDG_CONFIG_HOME", "HOME"}) {
            const char* value = std::getenv(name);
            // The value is copied because a later setenv may invalidate what getenv returned. The
            // optional keeps "not set" apart from "set but empty", which TearDown has to restore
            // differently.
            m_saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    // Runs after the test body's locals are destroyed, so these saved values have the last word
    // over anything a TempDesktop in the body leaves in the environment.
    void TearDown() override
    {
        for (const auto& [name, value] : m_saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

TEST_F(DesktopFolderSource, TheEnvironmentThenUserDirsThenHomeDesktop)
{
    TempDesktop scratch;
    const std::string home = scratch.Root() + "/home";
    std::filesystem::create_directories(home + "/.config");
    setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DESKTOP_DIR");

    // Neither the variable nor a user-dirs.dirs file exists yet, so the last resort applies. The
    // test does not create the Desktop folder: the answer does not depend on its being there.
    EXPECT_EQ(DesktopFolder(), home + "/Desktop");

    WriteHostFile(home + "/.config/user-dirs.dirs",
                  [] {
                      // The comment and the documents entry come first, so the right line has to
                      // be found by its key, and $HOME has to be expanded.
                      const std::string text = "# written by xdg-user-dirs-update\nXDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n"
                                               "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n";
                      return Bytes(text.begin(), text.end());
                  }());
    EXPECT_EQ(DesktopFolder(), home + "/Schreibtisch");

    const std::string config = scratch.Root() + "/config";
    std::filesystem::create_directories(config);
    WriteHostFile(config + "/user-dirs.dirs", [] {
        const std::string text = "XDG_DESKTOP_DIR=\"/srv/desk/\"\n";
        return Bytes(text.begin(), text.end());
    }());
    // Both files now exist and name different folders, so the result shows that XDG_CONFIG_HOME
    // takes the place of ~/.config. The slash at the end of /srv/desk/ is dropped, or joined paths
    // would hold two.
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    EXPECT_EQ(DesktopFolder(), "/srv/desk");

    unsetenv("XDG_CONFIG_HOME");
    WriteHostFile(home + "/.config/user-dirs.dirs", [] {
        const std::string text = "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n";  // edited while the program runs
        return Bytes(text.begin(), text.end());
    }());
    // The same file gave Schreibtisch earlier in this process, so an answer remembered from that
    // read would fail here.
    EXPECT_EQ(DesktopFolder(), home + "/Bureau");

    // user-dirs.dirs still names Bureau, so this shows the variable winning over the file, and the
    // mapping below following DesktopFolder.
    setenv("XDG_DESKTOP_DIR", "/elsewhere/Desk", 1);
    EXPECT_EQ(DesktopFolder(), "/elsewhere/Desk");
    EXPECT_EQ(HostPathFromWindows("C:\\Windows\\Desktop\\a"), "/elsewhere/Desk/a");
}

TEST_F(DesktopFolderSource, UserDirsIsReadAsTheShellOfXdgUserDirReadsIt)
{
    TempDesktop scratch;
    const std::string home = scratch.Root() + "/home";
    std::filesystem::create_directories(home + "/.config");
    setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DESKTOP_DIR");
    // Every row overwrites the same file and is read afresh. An unquoted value ends at the blank
    // before its comment, a commented-out entry does not count even when it comes last, and a
    // relative value falls back to the Desktop folder under HOME.
    const struct {
        const char* text;
        std::string expected;
    } cases[] = {
        {"XDG_DESKTOP_DIR=\"$HOME/One\"\nXDG_DESKTOP_DIR=\"$HOME/Two\"\n", home + "/Two"},  // the last one counts
        {"   \tXDG_DESKTOP_DIR=\"$HOME/Indented\"\n", home + "/Indented"},
        {"XDG_DESKTOP_DIR=$HOME/Bare # a comment\n", home + "/Bare"},
        {"XDG_DESKTOP_DIR=\"${HOME}/Braced\"\n", home + "/Braced"},
        {"XDG_DESKTOP_DIR=\"/abs/desk\"\n# XDG_DESKTOP_DIR=\"/commented/out\"\n", "/abs/desk"},
        {"XDG_DESKTOP_DIR=\"relative/desk\"\n", home + "/Desktop"},  // not a folder the shell would name
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = c.text;
        WriteHostFile(home + "/.config/user-dirs.dirs", Bytes(text.begin(), text.end()));
        EXPECT_EQ(DesktopFolder(), c.expected);
    }
}

// The desktop's own path is the host's, whatever its names hold: C:\Windows\Desktop stands for it.
TEST_F(DesktopFolderSource, ADesktopWhosePathHoldsAnyNameStillMapsBothWays)
{
    // Holds both a backslash and U+F05C, the second of which is refused in any path outside the
    // desktop.
    const std::string desk = "/srv/back\\slash/stand" + StandIn + "in";
    setenv("XDG_DESKTOP_DIR", desk.c_str(), 1);
    // The desktop's path is matched in its host bytes and replaced whole; only the rest, "a\b", is
    // converted name by name.
    EXPECT_EQ(WindowsPathFromHost(desk + "/a\\b"), "C:\\Windows\\Desktop\\a" + StandIn + "b");
    EXPECT_EQ(HostPathFromWindows("C:\\Windows\\Desktop\\a" + StandIn + "b"), desk + "/a\\b");
    // Shares its beginning with the desktop's path but leaves it at "out", so the ordinary rule
    // applies and the U+F05C is refused.
    EXPECT_THROW(WindowsPathFromHost("/srv/back\\slash/stand" + StandIn + "out"), RunTimeError);
}

TEST_F(DesktopFolderSource, AFolderChosenForThePiecesStandsForTheDesktopUntilItIsLetGo)
{
    setenv("XDG_DESKTOP_DIR", "/elsewhere/Desk", 1);
    // The chosen folder goes before XDG_DESKTOP_DIR, which stays set throughout.
    UseDesktopFolder("/srv/out");
    EXPECT_EQ(DesktopFolder(), "/srv/out");
    EXPECT_EQ(HostPathFromWindows("C:\\Windows\\Desktop\\Kestrovane1"), "/srv/out/Kestrovane1");
    EXPECT_THROW(UseDesktopFolder("relative"), RunTimeError);
    // The empty string ends the choice. TearDown restores only the environment, so without this
    // call /srv/out would remain the desktop for later tests in the process.
    UseDesktopFolder("");
    EXPECT_EQ(DesktopFolder(), "/elsewhere/Desk");
}

}  // namespace

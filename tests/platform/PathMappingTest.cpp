// Windows-form paths and host paths, both ways, and where the desktop folder comes from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <filesystem>

#include "FileLayer.h"
#include "TempDesktop.h"
#include "TestFiles.h"

using namespace FileLayer;

namespace {

class PathMapping : public ::testing::Test {
protected:
    TempDesktop desktop;
};

TEST_F(PathMapping, DriveCIsTheRootAndItsDesktopIsTheUsersDesktop)
{
    const std::string d = desktop.Desktop();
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
    std::replace(sibling.begin(), sibling.end(), '/', '\\');
    const struct {
        std::string host;
        std::string windows;
        std::string hostAgain;  // what the Windows form maps back to
    } cases[] = {
        {"/", "C:\\", "/"},
        {"/Data/report.doc", "C:\\Data\\report.doc", "/Data/report.doc"},
        {"/data//x/./y/../z", "C:\\data\\x\\z", "/data/x/z"},
        {d, "C:\\Windows\\Desktop", d},
        {d + "/Kestrovane1/report.doc", "C:\\Windows\\Desktop\\Kestrovane1\\report.doc", d + "/Kestrovane1/report.doc"},
        {d + "2/x", "C:" + sibling, d + "2/x"},
        {"/windows/system32", "C:\\windows\\system32", "/windows/system32"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WindowsPathFromHost(c.host), c.windows) << c.host;
        EXPECT_EQ(HostPathFromWindows(c.windows), c.hostAgain) << c.windows;
    }
}

TEST_F(PathMapping, AHostPathThatCannotBeExpressedInWindowsFormIsRefused)
{
    const std::string refused[] = {
        "",
        "relative/path",
        "/Data/back\\slash",
        "/Windows/Desktop/x",  // would come back as the user's desktop
        "/windows/DESKTOP",
        std::string("/a\0b", 4),
    };
    for (const std::string& path : refused)
        EXPECT_THROW(WindowsPathFromHost(path), RunTimeError) << path;
}

class DesktopFolderSource : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"XDG_DESKTOP_DIR", "XDG_CONFIG_HOME", "HOME"}) {
            const char* value = std::getenv(name);
            m_saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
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

    EXPECT_EQ(DesktopFolder(), home + "/Desktop");

    WriteHostFile(home + "/.config/user-dirs.dirs",
                  [] {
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
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    EXPECT_EQ(DesktopFolder(), "/srv/desk");

    unsetenv("XDG_CONFIG_HOME");
    WriteHostFile(home + "/.config/user-dirs.dirs", [] {
        const std::string text = "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n";  // edited while the program runs
        return Bytes(text.begin(), text.end());
    }());
    EXPECT_EQ(DesktopFolder(), home + "/Bureau");

    setenv("XDG_DESKTOP_DIR", "/elsewhere/Desk", 1);
    EXPECT_EQ(DesktopFolder(), "/elsewhere/Desk");
    EXPECT_EQ(HostPathFromWindows("C:\\Windows\\Desktop\\a"), "/elsewhere/Desk/a");
}

}  // namespace

// Names that the ANSI code page cannot show (1252 under the test's Wine, as on Windows 2000 to
// 10 1809 in the West) through the file layer: the engine's UTF-8 names reach the system whole,
// every call finds the very file named and never the neighbour an 8-bit call would take
// ("Omega.doc" for "Ωmega.doc"), the listing gives the names back exactly, and a text that is no
// UTF-8 names no file at all.
#include <gtest/gtest.h>

#include "FileLayer.h"

// After FileLayer.h: <windows.h> defines macros of the layer's constant names.
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "TempDesktop.h"

namespace fl = FileLayer;

namespace {

// Greek, Cyrillic and accented Latin, Chinese, and a character outside the BMP (a surrogate
// pair in UTF-16); each has a neighbour in code page 1252 or none at all.
const char* const Names[] = {
    "\xCE\xA9mega.doc",                        // Ωmega.doc, beside Omega.doc
    "\xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB.doc",    // файл.doc
    "caf\xC3\xA9 \xC5\x93uvre.doc",            // café œuvre.doc: 1252 has both letters
    "\xE6\x8A\xA5\xE5\x91\x8A.doc",            // 报告.doc
    "disk \xF0\x9F\x92\xBE.doc",               // disk 💾.doc
};

std::filesystem::path Utf8Path(const std::string& path)
{
    return std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(path.data()), path.size()));
}

std::string Utf8Name(const std::filesystem::path& path)
{
    const std::u8string name = path.filename().u8string();
    return std::string(reinterpret_cast<const char*>(name.data()), name.size());
}

class WideNames : public ::testing::Test {
protected:
    // The file an 8-bit program would have been given for Names[0].
    WideNames() { std::ofstream(HostFile("Omega.doc"), std::ios::binary) << "neighbour"; }

    std::filesystem::path HostFile(const std::string& name) const { return Utf8Path(desktop.Root() + "\\" + name); }
    std::string Path(const std::string& name) const { return fl::WindowsPathFromHost(desktop.Root() + "\\" + name); }

    TempDesktop desktop;
};

std::string Content(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(WideNames, EveryCallReachesTheFileNamedAndNoNeighbour)
{
    ASSERT_EQ(GetACP(), 1252u) << "the test needs an ANSI code page without these letters";
    for (const char* name : Names) {
        SCOPED_TRACE(name);
        const std::string path = Path(name);
        const fl::HANDLE file = fl::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                                FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE) << fl::GetLastError();
        fl::DWORD written = 0;
        EXPECT_NE(fl::WriteFile(file, "12345", 5, &written, nullptr), 0);
        EXPECT_NE(fl::CloseHandle(file), 0);
        EXPECT_EQ(Content(HostFile(name)), "12345");  // the system's own name for it

        EXPECT_TRUE(fl::FileExists(path));
        EXPECT_EQ(fl::FileLen(path), 5);
        const std::string moved = Path(std::string("moved ") + name);
        EXPECT_NE(fl::MoveFileExA(path.c_str(), moved.c_str(), MOVEFILE_REPLACE_EXISTING), 0);
        EXPECT_FALSE(fl::FileExists(path));
        EXPECT_NO_THROW(fl::CheckKillable(moved));
        EXPECT_NO_THROW(fl::Kill(moved));
        EXPECT_FALSE(std::filesystem::exists(HostFile(std::string("moved ") + name)));
        EXPECT_TRUE(fl::NameFits(path));
    }
    EXPECT_EQ(Content(HostFile("Omega.doc")), "neighbour");

    // A folder of such a name, and its free space.
    const std::string folder = Path(Names[0]);
    ASSERT_NE(fl::CreateDirectoryA(folder.c_str(), nullptr), 0);
    EXPECT_TRUE(std::filesystem::is_directory(HostFile(Names[0])));
    EXPECT_GT(fl::FreeSpace(folder).freeBytes, 0u);
}

TEST_F(WideNames, TheListingGivesEachNameBackExactly)
{
    std::set<std::string> made;
    for (const char* name : Names) {
        std::ofstream(HostFile(name), std::ios::binary) << "x";
        made.insert(name);
    }
    made.insert("Omega.doc");
    std::set<std::string> listed;
    fl::WIN32_FIND_DATAA data;
    const fl::HANDLE listing = fl::FindFirstFileA(Path("*.doc").c_str(), &data);
    ASSERT_NE(listing, INVALID_HANDLE_VALUE);
    do {
        listed.insert(data.cFileName);
        // Each name as listed opens the file it names.
        EXPECT_TRUE(fl::FileExists(Path(data.cFileName))) << data.cFileName;
    } while (fl::FindNextFileA(listing, &data) != 0);
    EXPECT_EQ(fl::GetLastError(), static_cast<fl::DWORD>(ERROR_NO_MORE_FILES));
    fl::FindClose(listing);
    EXPECT_EQ(listed, made);

    // A pattern of such a name matches it alone.
    const fl::HANDLE omega = fl::FindFirstFileA(Path("\xCE\xA9*").c_str(), &data);
    ASSERT_NE(omega, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(data.cFileName, Names[0]);
    EXPECT_EQ(fl::FindNextFileA(omega, &data), 0);
    fl::FindClose(omega);
}

// The longest name a volume takes counts UTF-16 units, not the bytes of UTF-8: 255 Greek letters
// fit, though they take 510 bytes here.
TEST_F(WideNames, TheLongestNameCountsTheSystemsUnits)
{
    std::string greek;
    for (int i = 0; i < 255; ++i)
        greek += "\xCE\xA9";
    EXPECT_TRUE(fl::NameFits(Path(greek)));
    EXPECT_FALSE(fl::NameFits(Path(greek + "\xCE\xA9")));
}

// A text that is no UTF-8, such as a name in code page 1252 ("café" as 63 61 66 E9), names no
// file: every call refuses it, and nothing of a similar name is touched or made.
TEST_F(WideNames, ATextThatIsNoUtf8NamesNoFile)
{
    std::ofstream(HostFile("caf\xC3\xA9.doc"), std::ios::binary) << "x";
    const std::string folder = desktop.Root();
    const std::string ansi = fl::WindowsPathFromHost(folder) + "\\caf\xE9.doc";
    EXPECT_EQ(fl::CreateFileA(ansi.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(fl::GetLastError(), static_cast<fl::DWORD>(ERROR_INVALID_NAME));
    EXPECT_THROW(fl::FileExists(ansi), fl::RunTimeError);
    EXPECT_THROW(fl::Kill(ansi), fl::RunTimeError);
    EXPECT_THROW(fl::WindowsPathFromHost(folder + "\\caf\xE9.doc"), fl::RunTimeError);
    EXPECT_THROW(fl::WindowsPathFromCommandLine("caf\xE9.doc"), fl::RunTimeError);
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(Utf8Name(entry.path()));
    EXPECT_EQ(names, (std::set<std::string>{"Desktop", "Omega.doc", "caf\xC3\xA9.doc"}));
}

}  // namespace

namespace {

// What a build before names were UTF-8 wrote in code page 1252 reads as the same letters.
TEST(AnsiCodePage, ATextOfCodePage1252ReadsAsTheSameLettersInUtf8)
{
    ASSERT_EQ(GetACP(), 1252u);
    EXPECT_EQ(fl::Utf8FromAnsiCodePage("caf\xE9 \x9C" "uvre \x80.doc"), "caf\xC3\xA9 \xC5\x93uvre \xE2\x82\xAC.doc");
    EXPECT_EQ(fl::Utf8FromAnsiCodePage("report.doc"), "report.doc");
    EXPECT_EQ(fl::Utf8FromAnsiCodePage(""), "");
}

}  // namespace

// What kestrovane.exe carries, read from the file beside this test program: the icon that
// Explorer shows (the window icon's 32 x 32 and 16 x 16 images), the tile, the version
// information and the manifest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KestrovaneResourceIds.h"
#include "Win32Api.h"

namespace {

std::string ProgramBesideThisOne()
{
    char path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, length);
    return folder.substr(0, folder.find_last_of('\\') + 1) + "kestrovane.exe";
}

// The program file, loaded as data: its resources can be read, none of its code runs.
class WindowProgramFile : public testing::Test {
protected:
    WindowProgramFile() : module(LoadLibraryExA(ProgramBesideThisOne().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE)) {}
    ~WindowProgramFile() override
    {
        if (module != nullptr)
            FreeLibrary(module);
    }

    std::string Resource(LPCSTR name, LPCSTR type) const
    {
        const HRSRC found = FindResourceA(module, name, type);
        if (found == nullptr)
            return {};
        const auto* data = static_cast<const char*>(LockResource(LoadResource(module, found)));
        return data == nullptr ? std::string() : std::string(data, SizeofResource(module, found));
    }

    HMODULE module;
};

// The sizes of the images a group icon lists (GRPICONDIR: three WORDs, then 14 bytes an image,
// the first byte its width, 0 for 256).
std::vector<int> IconWidths(const std::string& group)
{
    std::vector<int> widths;
    if (group.size() < 6)
        return widths;
    const int count = static_cast<unsigned char>(group[4]) | static_cast<unsigned char>(group[5]) << 8;
    for (int i = 0; i < count && 6 + 14 * (i + 1) <= static_cast<int>(group.size()); ++i)
        widths.push_back(static_cast<unsigned char>(group[static_cast<std::size_t>(6 + 14 * i)]));
    return widths;
}

TEST_F(WindowProgramFile, CarriesTheWindowIconFirstAndTheTile)
{
    ASSERT_NE(module, nullptr) << ProgramBesideThisOne();
    // Explorer shows the group icon of the lowest number.
    EXPECT_EQ(KESTROVANE_ICON_WINDOW, 1);
    EXPECT_EQ(IconWidths(Resource(MAKEINTRESOURCEA(KESTROVANE_ICON_WINDOW), RT_GROUP_ICON)), (std::vector<int>{32, 16}));
    EXPECT_EQ(IconWidths(Resource(MAKEINTRESOURCEA(KESTROVANE_ICON_TILE), RT_GROUP_ICON)), (std::vector<int>{32, 16}));
    for (const int size : {16, 32}) {
        const auto icon = static_cast<HICON>(
            LoadImageA(module, MAKEINTRESOURCEA(KESTROVANE_ICON_WINDOW), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
        EXPECT_NE(icon, nullptr) << size;
        if (icon != nullptr)
            DestroyIcon(icon);
    }
}

TEST_F(WindowProgramFile, CarriesItsVersionAndManifest)
{
    ASSERT_NE(module, nullptr) << ProgramBesideThisOne();
    const std::string version = Resource(MAKEINTRESOURCEA(1), RT_VERSION);
    ASSERT_FALSE(version.empty());
    // The fixed part: FILEVERSION as two DWORDs after the signature 0xFEEF04BD.
    const std::size_t fixed = version.find("\xBD\x04\xEF\xFE");
    ASSERT_NE(fixed, std::string::npos);
    const auto Dword = [&version](std::size_t at) {
        DWORD value = 0;
        for (int i = 3; i >= 0; --i)
            value = value << 8 | static_cast<unsigned char>(version[at + static_cast<std::size_t>(i)]);
        return value;
    };
    EXPECT_EQ(HIWORD(Dword(fixed + 8)), KESTROVANE_PROJECT_VERSION_MAJOR);
    EXPECT_EQ(LOWORD(Dword(fixed + 8)), KESTROVANE_PROJECT_VERSION_MINOR);
    // The strings are UTF-16: "Kestrovane" as the product name.
    const std::string productName("P\0r\0o\0d\0u\0c\0t\0N\0a\0m\0e\0", 22);
    const std::string kestrovane("K\0e\0s\0t\0r\0o\0v\0a\0n\0e\0", 20);
    const std::size_t name = version.find(productName);
    ASSERT_NE(name, std::string::npos);
    EXPECT_NE(version.find(kestrovane, name + productName.size()), std::string::npos);

    const std::string manifest = Resource(MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));  // RT_MANIFEST
    EXPECT_EQ(manifest.find("activeCodePage"), std::string::npos);  // texts go through the W calls
    EXPECT_NE(manifest.find("<dpiAware"), std::string::npos);
    EXPECT_NE(manifest.find("Microsoft.Windows.Common-Controls"), std::string::npos);
    EXPECT_NE(manifest.find("version=\"6.0.0.0\""), std::string::npos);
}

}  // namespace

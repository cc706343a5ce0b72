// The programs as they travel: each carries its manifest.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "ChildProcess.h"

namespace {

// A resource of a program, read from its file loaded as data: none of its code runs.
std::string ResourceOf(const std::string& program, LPCSTR name, LPCSTR type)
{
    const HMODULE image = LoadLibraryExA(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (image == nullptr)
        return "";
    std::string text;
    if (const HRSRC resource = FindResourceA(image, name, type)) {
        if (const HGLOBAL loaded = LoadResource(image, resource))
            text.assign(static_cast<const char*>(LockResource(loaded)), SizeofResource(image, resource));
    }
    FreeLibrary(image);
    return text;
}

std::string ManifestOf(const std::string& program)
{
    return ResourceOf(program, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));  // RT_MANIFEST
}

// A text in the UTF-16 of a version resource.
std::string Utf16Bytes(const std::string& text)
{
    std::string bytes;
    for (const char c : text)
        bytes += std::string{c, '\0'};
    return bytes;
}

// Both programs: no code page of their own (they take and give names in UTF-16, so they run
// alike whatever the system's), no elevation (a protected folder's writes are not redirected to
// the VirtualStore, where no other program sees them), and every system from Vista on named as
// supported (Windows 2000 and XP read no such list).
TEST(ProgramFile, EachProgramAsksForNoCodePageNoElevationAndNamesEverySystemFromVistaOn)
{
    const struct {
        const char* id;
        const char* system;
    } systems[] = {
        {"{e2011457-1546-43c5-a5fe-008deee3d3f0}", "Windows Vista"},
        {"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}", "Windows 7"},
        {"{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}", "Windows 8"},
        {"{1f676c76-80e1-4239-95bb-83d0f6d0da78}", "Windows 8.1"},
        {"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}", "Windows 10 and 11"},
    };
    for (const char* program : {"kestrovane-cli.exe", "kestrovane.exe"}) {
        SCOPED_TRACE(program);
        const std::string manifest = ManifestOf(ProgramBesideThisOne(program));
        ASSERT_FALSE(manifest.empty());
        EXPECT_EQ(manifest.find("activeCodePage"), std::string::npos);
        EXPECT_NE(manifest.find("<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>"), std::string::npos);
        for (const auto& system : systems)
            EXPECT_NE(manifest.find(std::string("<supportedOS Id=\"") + system.id + "\"/>"), std::string::npos)
                << system.system;
    }
}

// Both programs: the version information that Explorer shows in a file's properties, of this
// version and naming the program.
TEST(ProgramFile, EachProgramCarriesItsVersionInformation)
{
    for (const char* program : {"kestrovane-cli.exe", "kestrovane.exe"}) {
        SCOPED_TRACE(program);
        const std::string version = ResourceOf(ProgramBesideThisOne(program), MAKEINTRESOURCEA(1), RT_VERSION);
        ASSERT_FALSE(version.empty());
        // The fixed part: FILEVERSION as two DWORDs after the signature 0xFEEF04BD.
        const std::size_t fixed = version.find("\xBD\x04\xEF\xFE");
        ASSERT_NE(fixed, std::string::npos);
        ASSERT_LE(fixed + 12, version.size());
        const auto Word = [&version](std::size_t at) {
            return static_cast<unsigned>(static_cast<unsigned char>(version[at]) | static_cast<unsigned char>(version[at + 1]) << 8);
        };
        EXPECT_EQ(Word(fixed + 10), unsigned{KESTROVANE_PROJECT_VERSION_MAJOR});
        EXPECT_EQ(Word(fixed + 8), unsigned{KESTROVANE_PROJECT_VERSION_MINOR});
        const std::size_t original = version.find(Utf16Bytes("OriginalFilename"));
        ASSERT_NE(original, std::string::npos);
        EXPECT_NE(version.find(Utf16Bytes(program), original), std::string::npos);
        EXPECT_NE(version.find(Utf16Bytes("ProductName")), std::string::npos);
    }
}

}  // namespace

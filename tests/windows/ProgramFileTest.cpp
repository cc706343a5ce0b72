// The programs as they travel: each carries its manifest.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "ChildProcess.h"

namespace {

std::string ManifestOf(const std::string& program)
{
    const HMODULE image = LoadLibraryExA(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (image == nullptr)
        return "";
    std::string text;
    if (const HRSRC resource = FindResourceA(image, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24))) {  // RT_MANIFEST
        if (const HGLOBAL loaded = LoadResource(image, resource))
            text.assign(static_cast<const char*>(LockResource(loaded)), SizeofResource(image, resource));
    }
    FreeLibrary(image);
    return text;
}

// Both programs: UTF-8 as their code page, no elevation (a protected folder's writes are not
// redirected to the VirtualStore, where no other program sees them), and every system from Vista
// on named as supported (Windows XP reads no such list).
TEST(ProgramFile, EachProgramAsksForUtf8NoElevationAndNamesEverySystemFromVistaOn)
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
        EXPECT_NE(manifest.find("<activeCodePage xmlns=\"http://schemas.microsoft.com/SMI/2019/WindowsSettings\">UTF-8</activeCodePage>"),
                  std::string::npos);
        EXPECT_NE(manifest.find("<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>"), std::string::npos);
        for (const auto& system : systems)
            EXPECT_NE(manifest.find(std::string("<supportedOS Id=\"") + system.id + "\"/>"), std::string::npos)
                << system.system;
    }
}

}  // namespace

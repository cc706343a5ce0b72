// kestrovane-cli.exe as it travels: it carries its manifest, with UTF-8 as its code page.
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

TEST(ProgramFile, TheCommandLineProgramAsksForUtf8AsItsCodePage)
{
    const std::string manifest = ManifestOf(ProgramBesideThisOne("kestrovane-cli.exe"));
    ASSERT_FALSE(manifest.empty());
    EXPECT_NE(manifest.find("<activeCodePage xmlns=\"http://schemas.microsoft.com/SMI/2019/WindowsSettings\">UTF-8</activeCodePage>"),
              std::string::npos);
    EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos);
}

}  // namespace

// The tests run under Wine playing the Windows that the run asks for (KESTROVANE_WINE_WINDOWS,
// see cmake/toolchains/wine-run): scripts/test runs them as Windows XP and as Wine's default.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

TEST(SystemVersion, IsTheWindowsThisRunAskedFor)
{
    const char* asked = std::getenv("KESTROVANE_WINE_WINDOWS");
    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof version;
    ASSERT_NE(GetVersionExA(&version), 0);
    if (asked != nullptr && std::string(asked) == "winxp") {
        EXPECT_EQ(version.dwMajorVersion, 5u);
        EXPECT_EQ(version.dwMinorVersion, 1u);
    } else {
        EXPECT_GE(version.dwMajorVersion, 6u);  // Wine's default is a later Windows
    }
}

}  // namespace

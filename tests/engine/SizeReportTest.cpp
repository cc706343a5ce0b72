/*
 * Pins down the text that tells the user how many diskettes a file takes. The ratio formatter is
 * tried with the separator handed in, so its rounding is checked apart from any locale. The whole
 * report takes its separator from the process-wide LC_NUMERIC setting, which is why both report
 * tests set that first. The second of them puts "C" back, since the setting outlives a test.
 */
#include <gtest/gtest.h>

#include <clocale>

#include "ModKestrovane.h"

using namespace ModKestrovane;

TEST(FormatDiskRatio, WritesTheWholePartAndTwoRoundedDecimals)
{
    // Ratios as a file's length over a diskette's 1,457,644 bytes gives them.
    const struct {
        double ratio;
        const char* point;
        const char* comma;
    } cases[] = {
        {1.0, "1.00", "1,00"},
        {1.0000006860, "1.00", "1,00"},
        {1.3720771327, "1.37", "1,37"},
        {2.0581099280, "2.06", "2,06"},
        {2.5, "2.50", "2,50"},
        {6.8603856634, "6.86", "6,86"},
        {137.2077132688, "137.21", "137,21"},
        {1473.2566024352, "1473.26", "1473,26"},
        {32767.0, "32767.00", "32767,00"},
        {2.004999, "2.00", "2,00"},
        {2.005001, "2.01", "2,01"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatDiskRatio(c.ratio, "."), c.point) << "ratio: " << c.ratio;
        EXPECT_EQ(FormatDiskRatio(c.ratio, ","), c.comma) << "ratio: " << c.ratio;
    }
}

// One byte short of a full diskette, 1457643, still gets the fixed one-disk sentence; 1457644
// gives exactly 1.00 and the counted form.
TEST(SizeReport, TakesTheDiskCountFormFromOneDisketteOn)
{
    std::setlocale(LC_NUMERIC, "C");
    const struct {
        // Sixty-four bits wide, as the 5000000000 case does not fit in 32.
        std::int64_t length;
        const char* report;
    } cases[] = {
        {0, "The length of the selected file is 0 bytes\r\n This will require 1 floppy Disk"},
        {1457643, "The length of the selected file is 1457643 bytes\r\n This will require 1 floppy Disk"},
        {1457644, "The length of the selcted file is 1457644 bytes\r\n This will require 1.00 Disks"},
        {3000000, "The length of the selcted file is 3000000 bytes\r\n This will require 2.06 Disks"},
        {5000000000, "The length of the selcted file is 5000000000 bytes\r\n This will require 3430.19 Disks"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SizeReport(c.length), c.report);
}

TEST(SizeReport, UsesTheDecimalSeparatorOfTheUsersLocale)
{
    const char* commaLocales[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8", "German_Germany.1252"};
    const char* found = nullptr;
    for (const char* name : commaLocales)
        if ((found = std::setlocale(LC_NUMERIC, name)) != nullptr)
            break;
    if (found == nullptr)
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    // 3644110 / 1457644 is exactly 2.5, so no rounding can blur the check of the separator.
    const std::string report = SizeReport(3644110);
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(report, "The length of the selcted file is 3644110 bytes\r\n This will require 2,50 Disks");
}

#include <gtest/gtest.h>

#include <clocale>

#include "ModKestrovane.h"

using namespace ModKestrovane;

TEST(FormatDiskRatio, WritesTheWholePartAndTwoRoundedDecimals)
{
    const struct {
        std::int64_t length;
        const char* point;
        const char* comma;
    } cases[] = {
        {1457644, "1.00", "1,00"},
        {1457645, "1.00", "1,00"},
        {2000000, "1.37", "1,37"},
        {3000000, "2.06", "2,06"},
        {3644110, "2.50", "2,50"},
        {10000000, "6.86", "6,86"},
        {200000000, "137.21", "137,21"},
        {2147483647, "1473.26", "1473,26"},
        {47762620948, "32767.00", "32767,00"},
    };
    for (const auto& c : cases) {
        const double ratio = static_cast<double>(c.length) / 1457644.0;
        EXPECT_EQ(FormatDiskRatio(ratio, "."), c.point) << "length: " << c.length;
        EXPECT_EQ(FormatDiskRatio(ratio, ","), c.comma) << "length: " << c.length;
    }
}

TEST(SizeReport, TakesTheDiskCountFormFromOneDisketteOn)
{
    std::setlocale(LC_NUMERIC, "C");
    const struct {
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
    const std::string report = SizeReport(3644110);
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(report, "The length of the selcted file is 3644110 bytes\r\n This will require 2,50 Disks");
}

/*
 * Compares the naming and counting functions with literal answers, so a changed separator, suffix
 * or diskette capacity fails here.
 */
#include <gtest/gtest.h>

#include "ModKestrovane.h"

using namespace ModKestrovane;

// Only a backslash separates: a drive colon or forward slash stays in the name, and a trailing
// backslash gives an empty one.
TEST(FileNameFromPath, TakesWhatFollowsTheLastBackslash)
{
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"C:\\Data\\report.doc", "report.doc"},
        {"report.doc", "report.doc"},
        {"C:report.doc", "C:report.doc"},
        {"C:/Data/report.doc", "C:/Data/report.doc"},
        {"C:\\Data\\", ""},
        {"", ""},
        {"C:\\a\\b\\Report.Final.DOC", "Report.Final.DOC"},
        {"\\", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileNameFromPath(c.path), c.name) << "path: " << c.path;
}

TEST(PieceName, AppendsDiskAndTheNumberWithoutPadding)
{
    EXPECT_EQ(PieceName("C:\\Windows\\Desktop\\Kestrovane1\\report.doc", 1),
              "C:\\Windows\\Desktop\\Kestrovane1\\report.doc Disk 1");
    EXPECT_EQ(PieceName("report.doc", 10), "report.doc Disk 10");
    EXPECT_EQ(PieceName("x", 32767), "x Disk 32767");
}

TEST(PiecesNeeded, IsTheLengthInWholeDiskettesRoundedUp)
{
    const struct {
        // 64 bits are needed, as the last two lengths exceed 32.
        std::int64_t length;
        std::int64_t pieces;
    } cases[] = {
        {0, 0},
        {1, 1},
        {1457643, 1},
        {1457644, 1},
        {1457645, 2},
        {2915288, 2},
        {3644110, 3},
        {2147483647, 1474},
        {47762620948, 32767},
        {47762620949, 32768},
    };
    // The answers turn at multiples of 1457644: that length fits one piece, one byte more takes
    // two, and 32767 full pieces hold 47762620948.
    for (const auto& c : cases)
        EXPECT_EQ(PiecesNeeded(c.length), c.pieces) << "length: " << c.length;
}

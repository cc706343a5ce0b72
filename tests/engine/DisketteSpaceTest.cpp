// What a set needs on 1.44 MB diskettes: the count and the notes under the size report. The
// counts are checked against real FAT12 images in tests/cli/DisketteImagesTest.cpp.
#include <gtest/gtest.h>

#include "ModKestrovane.h"

using namespace ModKestrovane;

namespace {

constexpr std::int64_t Full = PieceCapacity;
// The last piece that leaves one 512-byte cluster free, and the first that leaves none.
constexpr std::int64_t RoomForOneCluster = 2846 * DisketteClusterBytes;

std::vector<std::string> Texts(const std::vector<ReportNote>& notes, ReportNote::Kind kind)
{
    std::vector<std::string> texts;
    for (const ReportNote& note : notes)
        if (note.kind == kind)
            texts.push_back(note.text);
    return texts;
}

}  // namespace

TEST(DiskettesNeeded, IsOneAPieceAndOneMoreWhereTheChecksumFileFindsNoRoom)
{
    const struct {
        std::int64_t length;
        std::int64_t diskettes;
    } cases[] = {
        {0, 0},
        {1, 1},
        {RoomForOneCluster, 1},
        {RoomForOneCluster + 1, 2},
        {Full - 1, 2},
        {Full, 2},
        {Full + 1, 2},
        {2 * Full, 3},
        {Full + RoomForOneCluster, 2},
        {Full + RoomForOneCluster + 1, 3},
        {40 * Full, 41},
        {3000000, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DiskettesNeeded("report.doc", c.length), c.diskettes) << c.length << " bytes";
}

TEST(DiskettesNeeded, CountsTheClustersOfALongerChecksumFile)
{
    // Seven pieces of report.doc: a checksum file of 667 bytes, two clusters (the whole file's
    // line is a comment, "# " before it).
    EXPECT_EQ(SetChecksumLength("report.doc", 7), 7 * (64 + 2 + 17 + 1) + (2 + 64 + 2 + 10 + 1));
    EXPECT_EQ(DiskettesNeeded("report.doc", 6 * Full + 2845 * DisketteClusterBytes), 7);
    EXPECT_EQ(DiskettesNeeded("report.doc", 6 * Full + 2845 * DisketteClusterBytes + 1), 8);
}

TEST(DisketteNotes, SayOnceThatTheChecksumFileNeedsOneMoreDiskette)
{
    EXPECT_EQ(Texts(DisketteNotes("report.doc", 2 * Full), ReportNote::Kind::Note),
              std::vector<std::string>{"report.doc.sha256 needs one more diskette"});
    EXPECT_TRUE(DisketteNotes("report.doc", 3000000).empty());
    EXPECT_TRUE(DisketteNotes("report.doc", 0).empty());  // no piece: nothing to carry
}

TEST(DisketteNotes, WarnOfEachNameAFatDisketteCannotHoldOnTheFirstFileThatShowsIt)
{
    const std::string tooLong(250, 'n');  // "<250> Disk 1" is 257 characters
    const struct {
        std::string name;
        std::vector<std::string> warnings;
    } cases[] = {
        {"report.doc", {}},
        {"a:b.doc", {"a:b.doc Disk 1: a FAT diskette cannot hold ':' in a name"}},
        {"a*b", {"a*b Disk 1: a FAT diskette cannot hold '*' in a name"}},
        {"x?", {"x? Disk 1: a FAT diskette cannot hold '?' in a name"}},
        {"\"q\"", {"\"q\" Disk 1: a FAT diskette cannot hold '\"' in a name"}},
        {"<a>", {"<a> Disk 1: a FAT diskette cannot hold '<' in a name", "<a> Disk 1: a FAT diskette cannot hold '>' in a name"}},
        {"a|b", {"a|b Disk 1: a FAT diskette cannot hold '|' in a name"}},
        // A control character is shown escaped, the name in quotes, so that the line stays one.
        {"tab\there", {"\"tab\\there Disk 1\": a FAT diskette cannot hold the control character 0x09 in a name"}},
        {"two\nlines.doc", {"\"two\\nlines.doc Disk 1\": a FAT diskette cannot hold the control character 0x0a in a name"}},
        {"report.", {"report.: a FAT diskette cannot hold a name that ends in '.'"}},
        {"report ", {"report : a FAT diskette cannot hold a name that ends in ' '"}},
        // The checksum file's name is as long: the same words are not said twice.
        {tooLong, {tooLong + " Disk 1: a FAT diskette cannot hold a name of 257 characters (255 at most)"}},
        {"a:b.", {"a:b. Disk 1: a FAT diskette cannot hold ':' in a name",
                  "a:b.: a FAT diskette cannot hold a name that ends in '.'"}},
        {std::string(248, 'x'), {}},  // "<248> Disk 1" is 255 characters
    };
    for (const auto& c : cases)
        EXPECT_EQ(Texts(DisketteNotes(c.name, 1000), ReportNote::Kind::Warning), c.warnings) << c.name;

    // Three bytes of UTF-8 are one character on the diskette: 248 of them and " Disk 1" fit.
    std::string threeByteCharacters;
    for (int i = 0; i < 248; ++i)
        threeByteCharacters += "\xE2\x82\xAC";  // the euro sign
    EXPECT_TRUE(Texts(DisketteNotes(threeByteCharacters, 1000), ReportNote::Kind::Warning).empty());
    EXPECT_EQ(FatNameProblems(threeByteCharacters + "\xE2\x82\xAC\xE2\x82\xAC Disk 1"),
              std::vector<std::string>{"a FAT diskette cannot hold a name of 257 characters (255 at most)"});
    // A byte that is not UTF-8 counts as one.
    EXPECT_EQ(FatNameProblems(std::string(249, '\xE2') + " Disk 1"),
              std::vector<std::string>{"a FAT diskette cannot hold a name of 256 characters (255 at most)"});
    // Each character once, in the order of the name.
    EXPECT_EQ(FatNameProblems("a:b:c*"), (std::vector<std::string>{"a FAT diskette cannot hold ':' in a name",
                                                                    "a FAT diskette cannot hold '*' in a name"}));
}

TEST(DisketteNotes, NameTheLengthOnTheLastPieceWhoseNumberIsLongest)
{
    const std::string name(247, 'n');  // "<247> Disk 99" is 255 characters, "<247> Disk 100" 256
    EXPECT_TRUE(DisketteNotes(name, 99 * Full).size() == 1);  // the checksum file's note alone
    EXPECT_EQ(Texts(DisketteNotes(name, 100 * Full), ReportNote::Kind::Warning),
              std::vector<std::string>{name + " Disk 100: a FAT diskette cannot hold a name of 256 characters (255 at most)"});
}

// With recovery pieces the checksum file lists them under a note on their code: it may then
// find no room beside a last piece where it would without them, and the recovery pieces' names,
// the longest of the set, are the ones a long name shows first on.
TEST(DisketteNotes, CountTheSetWithItsRecoveryPieces)
{
    EXPECT_EQ(DiskettesNeeded("report.doc", RoomForOneCluster), 1);
    EXPECT_EQ(DiskettesNeeded("report.doc", RoomForOneCluster, 1), 2);
    EXPECT_EQ(DiskettesNeeded("report.doc", 3000000, 2), 3);  // their own diskettes are not among these
    EXPECT_TRUE(DisketteNotes("report.doc", RoomForOneCluster).empty());
    EXPECT_EQ(Texts(DisketteNotes("report.doc", RoomForOneCluster, 1), ReportNote::Kind::Note),
              std::vector<std::string>{"report.doc.sha256 needs one more diskette"});

    const std::string name(230, 'n');  // "<230> Disk 1" is 237 characters; its recovery piece's name 261
    EXPECT_TRUE(DisketteNotes(name, 1000).empty());
    EXPECT_EQ(Texts(DisketteNotes(name, 1000, 1), ReportNote::Kind::Warning),
              std::vector<std::string>{name + " Recovery 1 of 1 for 1000 bytes: a FAT diskette cannot hold a name of 261 "
                                              "characters (255 at most)"});
}

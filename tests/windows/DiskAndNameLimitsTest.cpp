// Disks and names the system cannot take, under Windows' own calls: a join onto a full disk
// (drive S: is a small disk, small-disk.sh, while these tests run) and a split whose pieces'
// names would be longer than a path may be.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "EngineFixture.h"

namespace {

std::set<std::string> NamesIn(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

TEST_F(EngineTest, AJoinOntoAFullDiskLeavesTheContainerAsItWas)
{
    if (GetDriveTypeA("S:\\") != DRIVE_FIXED)
        GTEST_SKIP() << "no small disk as drive S: (mounting a tmpfs needs root)";
    const std::string folder = "S:\\full-disk-join";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    const std::string container = folder + "\\file.bin";
    const Bytes earlier = PatternBytes(777777, 30);
    WriteHostFile(container, earlier);
    WriteHostFile(container + " Disk 1", PatternBytes(Capacity, 31));
    WriteHostFile(container + " Disk 2", PatternBytes(Capacity, 32));
    const std::set<std::string> before = NamesIn(folder);

    EXPECT_FALSE(Join(container));  // the new content (2.9 MB) does not fit beside the rest

    ExpectJoinFailureReport();
    EXPECT_TRUE(ReadHostFile(container) == earlier);
    EXPECT_EQ(NamesIn(folder), before);  // nothing left behind
    std::filesystem::remove_all(folder);
}

TEST_F(EngineTest, APieceNameLongerThanAPathMayBeGivesTheFailureReportAndNoFileElsewhere)
{
    // The source's own path fits; in the desktop's Kestrovane1 folder the same name does not.
    const std::string name = std::string(259 - desktop.Root().size() - 1 - 4, 'n') + ".doc";
    const Bytes content = PatternBytes(2000000, 7);
    const std::string source = MakeSource(name, content);
    ASSERT_LT(source.size(), std::size_t{MAX_PATH});

    EXPECT_FALSE(Split(source));

    ExpectSplitFailureReport();
    const std::string sizeReport = "The length of the selcted file is 2000000 bytes\r\n This will require 1.37 Disks";
    EXPECT_NE(std::find(label.texts.begin(), label.texts.end(), sizeReport), label.texts.end());  // the source was read
    EXPECT_TRUE(ReadHostFile(source) == content);
    EXPECT_EQ(NamesIn(desktop.Root()), (std::set<std::string>{"Desktop", name}));
    if (std::filesystem::exists(desktop.OutputFolder())) {
        EXPECT_TRUE(NamesIn(desktop.OutputFolder()).empty());
    }
}

TEST_F(EngineTest, ASetWhoseTenthPieceNameIsTooLongLeavesNoSetThatJoins)
{
    // "<name> Disk 9" is as long as a path the system takes may be; "<name> Disk 10" is one
    // character longer. That is MAX_PATH - 1 characters on every Windows for a program that does
    // not ask for longer paths, and the file layer holds its calls to it under Wine too.
    const std::string prefix = desktop.OutputFolder() + "\\";
    std::filesystem::create_directories(desktop.OutputFolder());
    const std::size_t longest = MAX_PATH - 1;
    ASSERT_LT(prefix.size() + 40, longest);
    const std::string name = std::string(longest - std::string(" Disk 9").size() - prefix.size() - 4, 'n') + ".doc";
    const Bytes content = PatternBytes(9 * Capacity + 1, 8);
    const std::string source = MakeSource(name, content);

    EXPECT_FALSE(Split(source));

    ExpectSplitFailureReport(" Disk 10");
    EXPECT_TRUE(ReadHostFile(source) == content);
    // Pieces 2 to 9 were written and removed again; without piece 1 nothing joins.
    EXPECT_EQ(NamesIn(desktop.OutputFolder()), (std::set<std::string>{name}));
    EXPECT_FALSE(Join(prefix + name));
}

}  // namespace

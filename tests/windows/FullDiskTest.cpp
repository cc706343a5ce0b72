// A join onto a full disk under Windows' own calls: drive S: is a small disk (small-disk.sh)
// while these tests run.
#include <gtest/gtest.h>

#include <windows.h>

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

}  // namespace

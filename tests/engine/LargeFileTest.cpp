// A source above 4 GiB: lengths and offsets must not wrap at 32 bits anywhere.
#include <fcntl.h>
#include <unistd.h>

#include <fstream>

#include "EngineFixture.h"

namespace {

// A sparse source just above 4 GiB is marked at a few offsets, split, and joined back in the
// output folder, then compared with the source, which lies elsewhere and is left in place. The
// length is 4296424941 bytes; cut to 32 bits it would be 1457645, which gives two pieces instead
// of 2948.
constexpr std::int64_t Length = (std::int64_t{1} << 32) + 1457645;  // 2947 full pieces and a last one
// The first byte, the last offset a signed 32-bit number holds, the first offset that wraps to 0
// in 32 bits, and the last byte.
constexpr std::int64_t MarkerOffsets[] = {0, (std::int64_t{1} << 31) - 1, std::int64_t{1} << 32, Length - 1};

void WriteMarker(int fd, std::int64_t offset, unsigned char value)
{
    ASSERT_EQ(pwrite(fd, &value, 1, static_cast<off_t>(offset)), 1);
}

unsigned char ReadByteAt(const std::string& path, std::int64_t offset)
{
    const int fd = open(path.c_str(), O_RDONLY);
    // Differs from the marker values 0xA0 to 0xA3, so a failed read cannot pass for a marker.
    unsigned char value = 0xEE;
    EXPECT_EQ(pread(fd, &value, 1, static_cast<off_t>(offset)), 1);
    close(fd);
    return value;
}

// Compares in blocks of 1 MiB, so neither file is held in memory whole. Files of different length
// differ in gcount at some block, and a file that does not open never reaches its end, so the
// result is false.
bool SameContent(const std::string& a, const std::string& b)
{
    std::ifstream first(a, std::ios::binary);
    std::ifstream second(b, std::ios::binary);
    std::vector<char> x(1 << 20);
    std::vector<char> y(1 << 20);
    while (first && second) {
        first.read(x.data(), static_cast<std::streamsize>(x.size()));
        second.read(y.data(), static_cast<std::streamsize>(y.size()));
        if (first.gcount() != second.gcount() || !std::equal(x.begin(), x.begin() + first.gcount(), y.begin()))
            return false;
    }
    return first.eof() && second.eof();
}

TEST_F(EngineTest, ASparseSourceAboveFourGibibytesSplitsAndJoinsBack)
{
    const std::string source = desktop.Root() + "/disk.img";
    MakeSparseFile(source, Length);
    const int fd = open(source.c_str(), O_WRONLY);
    // Each marker has its own value, so a byte that landed at a wrapped offset shows up as the
    // wrong one.
    for (std::size_t i = 0; i < std::size(MarkerOffsets); ++i)
        WriteMarker(fd, MarkerOffsets[i], static_cast<unsigned char>(0xA0 + i));
    close(fd);

    ASSERT_TRUE(Split(source));
    EXPECT_EQ(label.Text(), "The length of the selcted file is 4296424941 bytes\r\n This will require 2947.51 Disks");
    const auto sizes = PieceSizes(Output("disk.img"));
    ASSERT_EQ(sizes.size(), 2948u);
    EXPECT_EQ(sizes[0], Capacity);
    EXPECT_EQ(sizes[2946], Capacity);
    // 2947 full pieces take 4295676868 bytes and leave 748073, about 0.51 of a piece, as the label
    // says.
    EXPECT_EQ(sizes.back(), 748073u);

    ASSERT_TRUE(Join(Output("disk.img")));
    EXPECT_EQ(label.Text(), JoinedStatus);
    ASSERT_EQ(std::filesystem::file_size(Output("disk.img")), static_cast<std::uintmax_t>(Length));
    for (std::size_t i = 0; i < std::size(MarkerOffsets); ++i)
        EXPECT_EQ(ReadByteAt(Output("disk.img"), MarkerOffsets[i]), 0xA0 + i) << "offset " << MarkerOffsets[i];
    EXPECT_TRUE(SameContent(Output("disk.img"), source));
}

}  // namespace

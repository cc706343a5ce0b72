/*
 * Checks how an icon of a wanted size is built from a few small square pixel maps. SourceForSize
 * picks a map, Enlarged repeats its pixels a whole number of times, and ImageOfSize joins the two
 * steps. The tests feed them made-up maps from Numbered, whose colours follow from the position,
 * and trace a pixel back to its source by dividing its coordinates by the factor.
 */
#include "SharpIcon.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

using IconWriter::Pixel;
using IconWriter::PixelMap;

// A square map whose pixels differ from each other: colour (x + y * side) % 16, and the
// top-left pixel transparent.
PixelMap Numbered(int side)
{
    PixelMap map;
    map.width = side;
    map.height = side;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            Pixel pixel;
            pixel.colourIndex = static_cast<std::uint8_t>((x + y * side) % 16);
            pixel.transparent = x == 0 && y == 0;
            // Row by row, so index x + y * side holds pixel (x, y); with side 4, pixel (1, 2) gets
            // colour 9.
            map.pixels.push_back(pixel);
        }
    }
    return map;
}

bool SamePixel(const Pixel& left, const Pixel& right)
{
    return left.colourIndex == right.colourIndex && left.transparent == right.transparent;
}

TEST(SharpIcon, EachThemeSizeComesFromTheLargestMapThatDividesIt)
{
    const std::vector<PixelMap> maps{Numbered(32), Numbered(16)};
    // For 32 both maps divide the size and the larger wins; for 48 only 16 does.
    const struct {
        int size;
        int sourceSide;
    } cases[] = {{16, 16}, {32, 32}, {48, 16}, {64, 32}, {128, 32}, {256, 32}};
    for (const auto& test : cases) {
        EXPECT_EQ(SharpIcon::SourceForSize(maps, test.size).width, test.sourceSide)
            << "size " << test.size;
    }
}

TEST(SharpIcon, RefusesASizeNoMapDividesAndIgnoresMapsThatAreNotSquare)
{
    // Still 256 pixels, now as 32 by 8. Its width would fit size 32 and its height size 24, so the
    // checks below could come out differently if it were used.
    PixelMap wide = Numbered(16);
    wide.width = 32;
    wide.height = 8;
    const std::vector<PixelMap> maps{Numbered(16), wide};
    EXPECT_THROW(SharpIcon::SourceForSize(maps, 24), std::invalid_argument);
    EXPECT_EQ(SharpIcon::SourceForSize(maps, 32).width, 16);
    EXPECT_THROW(SharpIcon::SourceForSize({}, 16), std::invalid_argument);
}

TEST(SharpIcon, EnlargingRepeatsEveryPixelIntoASquareAndAddsNothing)
{
    const PixelMap source = Numbered(4);
    const int factor = 3;
    const PixelMap enlarged = SharpIcon::Enlarged(source, factor);
    ASSERT_EQ(enlarged.width, 12);
    ASSERT_EQ(enlarged.height, 12);
    ASSERT_EQ(enlarged.pixels.size(), 144u);
    for (int y = 0; y < enlarged.height; ++y) {
        for (int x = 0; x < enlarged.width; ++x) {
            EXPECT_TRUE(SamePixel(enlarged.At(x, y), source.At(x / factor, y / factor)))
                << "pixel " << x << "," << y;
        }
    }
}

TEST(SharpIcon, FactorOneKeepsTheMapAndFactorZeroIsRefused)
{
    const PixelMap source = Numbered(4);
    const PixelMap same = SharpIcon::Enlarged(source, 1);
    ASSERT_EQ(same.pixels.size(), source.pixels.size());
    for (std::size_t index = 0; index < source.pixels.size(); ++index) {
        EXPECT_TRUE(SamePixel(same.pixels[index], source.pixels[index]));
    }
    EXPECT_THROW(SharpIcon::Enlarged(source, 0), std::invalid_argument);
}

TEST(SharpIcon, ImageOfSizeEnlargesTheChosenMapToExactlyThatSize)
{
    const PixelMap small = Numbered(16);
    const std::vector<PixelMap> maps{Numbered(32), small};
    const PixelMap image = SharpIcon::ImageOfSize(maps, 48);
    ASSERT_EQ(image.width, 48);
    ASSERT_EQ(image.height, 48);
    // 32 does not divide 48, so the 16 map is enlarged by 3: 47 / 3 is 15, 3 / 3 is 1, and the
    // transparent corner covers 0 to 2 both ways.
    EXPECT_TRUE(SamePixel(image.At(47, 47), small.At(15, 15)));
    EXPECT_TRUE(SamePixel(image.At(3, 0), small.At(1, 0)));
    EXPECT_TRUE(image.At(2, 2).transparent);
    EXPECT_FALSE(image.At(3, 3).transparent);
}

}  // namespace

// The icon writer's pixel map reader and encoder, on small maps made here.

#include "PixelMap.h"

#include <gtest/gtest.h>

#include <string>

#include "IcoDecoder.h"
#include "IconFile.h"

namespace {

using IconWriter::ParsePixelMap;
using IconWriter::PixelMap;

TEST(PixelMapReader, ReadsTheLegendAndTheRowsTopRowFirst)
{
    // The input mixes what the reader has to tolerate: a comment, several spaces before a colour
    // name, an empty line, a CR LF line end and trailing spaces after a row. A width of 3 shows
    // that neither the carriage return nor the spaces were counted as pixels.
    const PixelMap map = ParsePixelMap("# a comment\n"
                                       "legend\n"
                                       ". transparent\n"
                                       "K black\n"
                                       "g   darkgrey\n"
                                       "\n"
                                       "pixels\n"
                                       ".Kg\r\n"
                                       "gK.   \n",
                                       "small.txt");
    ASSERT_EQ(map.width, 3);
    ASSERT_EQ(map.height, 2);
    EXPECT_TRUE(map.At(0, 0).transparent);
    EXPECT_FALSE(map.At(1, 0).transparent);
    EXPECT_EQ(map.At(1, 0).colourIndex, 0);
    EXPECT_EQ(map.At(2, 0).colourIndex, 8);
    EXPECT_EQ(map.At(0, 1).colourIndex, 8);
    EXPECT_TRUE(map.At(2, 1).transparent);
}

// One malformed map and the whole message it must produce. The pointers refer to string literals,
// which last for the whole run.
struct BadMap {
    const char* name;
    const char* text;
    const char* expectedMessage;
};

class PixelMapReaderRefuses : public testing::TestWithParam<BadMap> {};

TEST_P(PixelMapReaderRefuses, WithAMessageNamingTheLine)
{
    // EXPECT_THROW would check only the type; catching the error allows its text to be compared.
    // FAIL returns from the test when nothing was thrown, and an exception of another type is
    // reported by GoogleTest as a failure.
    try {
        ParsePixelMap(GetParam().text, "bad.txt");
        FAIL() << "the map was accepted";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), GetParam().expectedMessage);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Maps, PixelMapReaderRefuses,
    testing::Values(
        BadMap{"NoLegend", "pixels\nKK\n", "bad.txt:1: a pixel map starts with a \"legend\" line"},
        BadMap{"UnknownColour", "legend\nK black\nP pink\npixels\nK\n", "bad.txt:3: unknown colour \"pink\""},
        BadMap{"CharacterTwice", "legend\nK black\nK white\npixels\nK\n",
               "bad.txt:3: the character 'K' is in the legend twice"},
        BadMap{"SpaceAsPixel", "legend\n  white\npixels\nK\n",
               "bad.txt:2: a legend line is one character, a space and a colour name"},
        BadMap{"CharacterNotInLegend", "legend\nK black\npixels\nKK\nKY\n",
               "bad.txt:5: the character 'Y' is not in the legend"},
        BadMap{"ShortRow", "legend\nK black\npixels\nKKK\nKK\n",
               "bad.txt:5: this row is 2 pixels wide, the first row 3"},
        BadMap{"NoRows", "legend\nK black\npixels\n", "bad.txt:3: no pixel rows (they follow a \"pixels\" line)"},
        BadMap{"NoPixelsLine", "legend\nK black\n", "bad.txt:2: no pixel rows (they follow a \"pixels\" line)"}),
    [](const testing::TestParamInfo<BadMap>& testInfo) { return std::string(testInfo.param.name); });

TEST(PixelMapReader, RefusesAnImageWiderThanAnIconCanBe)
{
    // 257 is one more than the largest width a directory entry can express: its width is a single
    // byte, in which 0 stands for 256.
    const std::string text = "legend\nK black\npixels\n" + std::string(257, 'K') + "\n";
    EXPECT_THROW(ParsePixelMap(text, "wide.txt"), std::runtime_error);
}

// An odd width exercises the half-filled last byte of a colour row and the padding of both
// kinds of row; the decoder of the tests reads the result back.
TEST(IconEncoder, WritesPixelsAndMaskThatDecodeBackUnchanged)
{
    // At 9 pixels a colour row fills 4 and a half bytes and is padded to 8; a mask row needs 9
    // bits and is padded to 4 bytes. The three rows differ, so an image written upside down would
    // not pass.
    const PixelMap map = ParsePixelMap("legend\n"
                                       ". transparent\n"
                                       "K black\n"
                                       "r red\n"
                                       "w white\n"
                                       "b blue\n"
                                       "pixels\n"
                                       "rwb..K.rw\n"
                                       "K.wwbbrr.\n"
                                       "bbbbbbbbb\n",
                                       "odd.txt");
    // The same map is encoded twice so that there is a second image whose offset depends on the
    // size of the first. Each takes 40 + 64 + 3 * 8 + 3 * 4 = 140 bytes, and DecodeIco throws if
    // an entry gives another size.
    const IcoFile icon = DecodeIco(IconWriter::EncodeIcon({map, map}));
    ASSERT_EQ(icon.images.size(), 2u);
    for (const IcoImage& image : icon.images) {
        // These two stop the test on a mismatch, because the loops below index the image by the
        // fixed size 9 x 3.
        ASSERT_EQ(image.width, 9);
        ASSERT_EQ(image.Height(), 3);
        EXPECT_EQ(image.entry.width, 9);
        EXPECT_EQ(image.entry.height, 3);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 9; ++x) {
                const IconWriter::Pixel& pixel = map.At(x, y);
                EXPECT_EQ(image.TransparentAt(x, y), pixel.transparent) << x << "," << y;
                // A transparent pixel must be written with colour 0, whatever index the map holds
                // for it; an opaque one keeps its index.
                EXPECT_EQ(image.IndexAt(x, y), pixel.transparent ? 0 : pixel.colourIndex) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(icon.images[1].entry.imageOffset, icon.images[0].entry.imageOffset + icon.images[0].entry.bytesInRes);
}

TEST(IconEncoder, RefusesAnIconWithoutImages)
{
    // An empty list is reported as std::invalid_argument, which is not a std::runtime_error, so
    // callers can tell it from the reader's errors about a bad map.
    EXPECT_THROW(IconWriter::EncodeIcon({}), std::invalid_argument);
}

}  // namespace

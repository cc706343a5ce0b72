// The window icon's PNG files that the build wrote for the hicolor theme, read back with Qt and
// compared pixel by pixel with the pixel maps they come from.
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <string>

#include "Palette16.h"
#include "PixelMap.h"

namespace {

// A theme size is its map's side times the factor, so each row must keep size = side * factor.
struct ThemeSize {
    int size;
    const char* map;
    int factor;
};

// 48 comes from the 16 map times 3, as 48 is no multiple of 32; the sizes above it use the 32 map.
constexpr ThemeSize ThemeSizes[] = {
    {16, "window-icon-16.txt", 1},  {32, "window-icon-32.txt", 1}, {48, "window-icon-16.txt", 3},
    {64, "window-icon-32.txt", 2},  {128, "window-icon-32.txt", 4}, {256, "window-icon-32.txt", 8},
};

QRgb Expected(const IconWriter::Pixel& pixel)
{
    // The colour index of a transparent pixel is left unread.
    if (pixel.transparent)
        return qRgba(0, 0, 0, 0);
    const IconWriter::PaletteColour& colour = IconWriter::StandardPalette.at(pixel.colourIndex);
    return qRgb(colour.red, colour.green, colour.blue);
}

TEST(HicolorIcons, EachSizeIsItsPixelMapWithEveryPixelRepeatedIntoASquare)
{
    for (const ThemeSize& theme : ThemeSizes) {
        SCOPED_TRACE("size " + std::to_string(theme.size));
        const std::string side = std::to_string(theme.size);
        const std::string path = std::string(KESTROVANE_HICOLOR_DIR) + "/" + side + "x" + side +
                                 "/apps/" + KESTROVANE_APP_ID + ".png";
        QImage image;
        ASSERT_TRUE(image.load(QString::fromStdString(path), "PNG")) << path;
        // One known format with plain alpha makes the pixel values comparable whatever layout the
        // PNG was stored in.
        image = image.convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.width(), theme.size);
        ASSERT_EQ(image.height(), theme.size);

        const IconWriter::PixelMap map =
            IconWriter::ReadPixelMapFile(std::string(KESTROVANE_PIXMAPS_DIR) + "/" + theme.map);
        // Keeps x / factor inside the map's width in the loops below: 47 / 3 is 15, the last
        // column of 16.
        ASSERT_EQ(map.width * theme.factor, theme.size);
        int mismatches = 0;
        for (int y = 0; y < theme.size; ++y) {
            for (int x = 0; x < theme.size; ++x) {
                const QRgb expected = Expected(map.At(x / theme.factor, y / theme.factor));
                const QRgb actual = image.pixel(x, y);
                // Colour under zero alpha cannot be seen, so for transparent pixels alpha alone
                // decides.
                const bool same = qAlpha(expected) == 0 ? qAlpha(actual) == 0 : actual == expected;
                // Counts every mismatch but describes the first three, as a wrong 256 image could
                // otherwise print 65536 messages.
                if (!same && ++mismatches <= 3) {
                    ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << actual
                                  << ", not " << expected;
                }
            }
        }
        EXPECT_EQ(mismatches, 0);
    }
}

}  // namespace

// The icons as the windowed program gets them: from the Qt resources of kestrovane_resources,
// read by Qt's own "ico" image plugin, compared pixel by pixel with the tests' decoder.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>

#include <string>
#include <vector>

#include "IcoDecoder.h"
#include "KestrovaneResources.h"

namespace {

// Passes the resource's bytes to the tests' own decoder, so that the expected pixels do not depend
// on Qt's image plugin.
IcoFile DecodeResource(const char* path)
{
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error(std::string("no resource ") + path);
    }
    const QByteArray data = file.readAll();
    // The vector's range constructor converts each char to an unsigned byte, so a char of -1
    // becomes 255.
    return DecodeIco(std::vector<std::uint8_t>(data.begin(), data.end()));
}

class IconInQt : public testing::TestWithParam<const char*> {};

TEST_P(IconInQt, ReadsBothImagesWithTheirColoursAndTransparency)
{
    const IcoFile decoded = DecodeResource(GetParam());
    ASSERT_EQ(decoded.images.size(), 2u);

    QImageReader reader(QString::fromLatin1(GetParam()));
    ASSERT_TRUE(reader.canRead()) << reader.errorString().toStdString();
    EXPECT_EQ(reader.format(), QByteArray("ico"));
    ASSERT_EQ(reader.imageCount(), 2);

    // The reader and the decoded list advance together, so this also checks that Qt delivers the
    // images in directory order.
    for (const IcoImage& expected : decoded.images) {
        SCOPED_TRACE("the " + std::to_string(expected.width) + " pixel image");
        const QImage image = reader.read();
        // The null and size checks stop the test at once, because the loops use Qt's width and
        // height to index the decoded image.
        ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
        ASSERT_EQ(image.width(), expected.width);
        ASSERT_EQ(image.height(), expected.Height());
        int transparentPixels = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                // Under a set mask bit only the alpha is compared; the colour of an invisible
                // pixel does not matter.
                if (expected.TransparentAt(x, y)) {
                    EXPECT_EQ(qAlpha(pixel), 0) << x << "," << y;
                    ++transparentPixels;
                } else {
                    const std::uint32_t colour = expected.palette.at(static_cast<std::size_t>(expected.IndexAt(x, y)));
                    EXPECT_EQ(qAlpha(pixel), 255) << x << "," << y;
                    // QRgb carries alpha in its top byte, which the palette lacks: 0xFF800000 is
                    // masked to 0x800000 before the comparison.
                    EXPECT_EQ(static_cast<std::uint32_t>(pixel) & 0xFFFFFFu, colour) << x << "," << y;
                }
            }
        }
        EXPECT_GT(transparentPixels, 0);
        // Selects the next image for the following round. The result is not tested here; after the
        // last image there is nothing to move to.
        reader.jumpToNextImage();
    }
}

TEST_P(IconInQt, GivesQIconBothSizes)
{
    const QIcon icon(QString::fromLatin1(GetParam()));
    ASSERT_FALSE(icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(32, 32)));
    EXPECT_TRUE(sizes.contains(QSize(16, 16)));
    EXPECT_EQ(icon.pixmap(QSize(16, 16)).size(), QSize(16, 16));
    EXPECT_EQ(icon.pixmap(QSize(32, 32)).size(), QSize(32, 32));
}

INSTANTIATE_TEST_SUITE_P(Resources, IconInQt,
                         testing::Values(KestrovaneResources::WindowIconPath, KestrovaneResources::TilePath),
                         [](const testing::TestParamInfo<const char*>& testInfo) {
                             // Comparing as std::string compares the text, not the pointers. The
                             // short names are needed because a path's slashes and dots are not
                             // allowed in a test name.
                             const bool tile = std::string(testInfo.param) == KestrovaneResources::TilePath;
                             return tile ? "Tile" : "WindowIcon";
                         });

// A picture loaded whole, as the tile is, is the 32 x 32 image: that is the size the tile painter
// draws each copy at.
TEST(IconInQt, TileLoadsAsItsLargeImage)
{
    // QPixmap needs a living QGuiApplication, which main creates before any test runs.
    const QPixmap tile(QString::fromLatin1(KestrovaneResources::TilePath));
    EXPECT_EQ(tile.size(), QSize(32, 32));
    EXPECT_TRUE(tile.hasAlphaChannel());
}

}  // namespace

int main(int argc, char** argv)
{
    // The tests draw nothing on a screen; the offscreen platform needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        // Must come before the application is constructed, since that is when Qt chooses its
        // platform. A value already set in the environment is kept.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Qt takes its own options out of the arguments first, then GoogleTest does the same. The
    // application keeps referring to argc and argv, and it lives until all tests have run.
    QGuiApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

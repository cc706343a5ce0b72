// The scale that turns drawing coordinates into client pixels.
#include "DrawingState.h"

#include <gtest/gtest.h>

namespace {

using Toolkit::ClientMetrics;
using Toolkit::CoordinateScale;
using Toolkit::PixelPoint;
using Toolkit::Point;
using Toolkit::ScaleMode;

// The instructions window's client area: 564 x 320 pixels at 15 twips a pixel.
const ClientMetrics Client{564, 320, 15, 15};

struct Mapping {
    const char* name;
    ScaleMode mode;
    double scaleHeight;  // 0: none set
    Point point;
    PixelPoint pixel;
};

void PrintTo(const Mapping& mapping, std::ostream* out)
{
    *out << mapping.name;
}

class CoordinateScales : public testing::TestWithParam<Mapping> {};

TEST_P(CoordinateScales, MapPointsToTheNearestPixel)
{
    const Mapping& mapping = GetParam();
    CoordinateScale scale;
    scale.SetScaleMode(mapping.mode);
    if (mapping.scaleHeight != 0)
        scale.SetScaleHeight(mapping.scaleHeight);
    const PixelPoint pixel = scale.ToPixels(mapping.point, Client);
    EXPECT_EQ(pixel.x, mapping.pixel.x);
    EXPECT_EQ(pixel.y, mapping.pixel.y);
}

INSTANTIATE_TEST_SUITE_P(
    Toolkit, CoordinateScales,
    testing::Values(Mapping{"TwipsAreFifteenToAPixel", ScaleMode::Twip, 0, Point{600, 720}, PixelPoint{40, 48}},
                    Mapping{"PixelsArePixels", ScaleMode::Pixel, 0, Point{563, 319}, PixelPoint{563, 319}},
                    // 256 units over 320 pixels: 1.25 pixels a unit, the horizontal unit stays the pixel.
                    Mapping{"UserScaleTopEdge", ScaleMode::Pixel, 256, Point{10, 0}, PixelPoint{10, 0}},
                    Mapping{"UserScaleBottomEdge", ScaleMode::Pixel, 256, Point{10, 256}, PixelPoint{10, 320}},
                    Mapping{"UserScaleRoundsToTheNearestPixel", ScaleMode::Pixel, 256, Point{0, 255}, PixelPoint{0, 319}},
                    Mapping{"AboveTheClientArea", ScaleMode::Pixel, 256, Point{0, -1}, PixelPoint{0, -1}},
                    // A screen's width in twips used as a pixel coordinate lies far to the right.
                    Mapping{"FarRight", ScaleMode::Pixel, 256, Point{15360, 5}, PixelPoint{15360, 6}}),
    [](const testing::TestParamInfo<Mapping>& row) { return std::string(row.param.name); });

TEST(CoordinateScale, ReportsTheHeightInItsUnit)
{
    CoordinateScale scale;
    EXPECT_EQ(scale.Mode(), ScaleMode::Twip);
    EXPECT_EQ(scale.ScaleHeight(Client), 4800);
    scale.SetScaleMode(ScaleMode::Pixel);
    EXPECT_EQ(scale.ScaleHeight(Client), 320);
    scale.SetScaleHeight(256);
    EXPECT_EQ(scale.Mode(), ScaleMode::User);
    EXPECT_EQ(scale.ScaleHeight(Client), 256);
    EXPECT_EQ(scale.ScaleWidth(Client), 564);
}

}  // namespace

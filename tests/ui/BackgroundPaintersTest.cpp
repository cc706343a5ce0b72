// The background painters on the headless backend: what DitherBlue and TileImage draw, where,
// in which colour and with which drawing state.
#include <gtest/gtest.h>

#include <vector>

#include "HeadlessFormsFixture.h"
#include "modTileImage.h"

namespace {

using HeadlessUi::DrawOperation;
using Toolkit::Colour;

class GradientOnScreen : public testing::TestWithParam<int> {};

// Clicking lblInstructions opens the window that has the gradient; its Paint returns the recorded
// drawing operations, which are checked one by one in drawing order.
TEST_P(GradientOnScreen, Has256BandsFromBlueToBlackAcrossTheScreensWidthInTwips)
{
    const int screenPixels = GetParam();
    HeadlessForms forms;
    forms.backend.SetScreenWidthPixels(screenPixels);
    forms.MainWindow().Click("lblInstructions");
    HeadlessUi::HeadlessWindow& instructions = forms.backend.LoadedWindow("frmInstructions");

    for (int paint = 0; paint < 2; ++paint) {  // every paint draws the whole gradient again
        const std::vector<DrawOperation> bands = instructions.Paint();
        // Stops the test on a wrong count, since bands[1] and bands[255] are read below.
        ASSERT_EQ(bands.size(), 256u);
        for (std::size_t i = 0; i < bands.size(); ++i) {
            const DrawOperation& band = bands[i];
            const double y = static_cast<double>(i);
            EXPECT_EQ(band.kind, DrawOperation::Kind::Box) << i;
            EXPECT_EQ(band.from.x, 0) << i;
            EXPECT_EQ(band.from.y, y) << i;
            // The right edge is in twips, 1024 pixels giving 15360, though the scale counts pixels
            // across; the box simply reaches past the 564-pixel window.
            EXPECT_EQ(band.to.x, screenPixels * 15) << i;
            // Band 0 goes from y 0 to -1 and band 255 from 255 to 254: each ends one unit above
            // its start.
            EXPECT_EQ(band.to.y, y - 1) << i;
            EXPECT_EQ(band.colour, Colour::Rgb(0, 0, static_cast<std::uint8_t>(255 - i))) << i;
            EXPECT_EQ(band.state.drawStyle, Toolkit::DrawStyle::InsideSolid) << i;
            EXPECT_EQ(band.state.drawMode, Toolkit::DrawMode::CopyPen) << i;
            EXPECT_EQ(band.state.drawWidth, 2) << i;
            EXPECT_EQ(band.state.scale.Mode(), Toolkit::ScaleMode::User) << i;
        }
        EXPECT_EQ(bands[1].colour, Colour::Rgb(0, 0, 254));
        EXPECT_EQ(bands[255].colour, Colour::Rgb(0, 0, 0));
    }
    // The painter leaves its scale on the window: 256 units down, pixels across.
    EXPECT_EQ(instructions.ScaleHeight(), 256);
    const Toolkit::ClientMetrics client{564, 320, 15, 15};
    // Were the horizontal unit still the twip, this would be 564 x 15 = 8460.
    EXPECT_EQ(instructions.Drawing().scale.ScaleWidth(client), 564);
}

INSTANTIATE_TEST_SUITE_P(modDitherBlue, GradientOnScreen, testing::Values(1024, 800));

// One frame size and the tile corners expected for it, in twips. Columns lie 600 apart and rows
// 720, the width and height of a tile.
struct TileGrid {
    const char* name;
    Toolkit::Twips frameWidth;   // the outer size is the client area's plus these
    Toolkit::Twips frameHeight;
    std::vector<double> columns;
    std::vector<double> rows;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the struct's
// raw bytes.
void PrintTo(const TileGrid& grid, std::ostream* out)
{
    *out << grid.name;
}

class TilesOnTheMainWindow : public testing::TestWithParam<TileGrid> {};

TEST_P(TilesOnTheMainWindow, CoverTheOuterSizeWithTheBoundIncluded)
{
    const TileGrid& grid = GetParam();
    HeadlessForms forms;
    forms.backend.SetFrame(grid.frameWidth, grid.frameHeight);
    const std::vector<DrawOperation> drawn = forms.MainWindow().Paint();

    // Column by column, each from top to bottom: the comparison by index also fixes the drawing
    // order.
    std::vector<Toolkit::Point> expected;
    for (const double x : grid.columns)
        for (const double y : grid.rows)
            expected.push_back(Toolkit::Point{x, y});
    ASSERT_EQ(drawn.size(), expected.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_EQ(drawn[i].kind, DrawOperation::Kind::Picture) << i;
        EXPECT_EQ(drawn[i].picture, Toolkit::PictureId::Tile) << i;
        EXPECT_EQ(drawn[i].from.x, expected[i].x) << i;
        EXPECT_EQ(drawn[i].from.y, expected[i].y) << i;
        EXPECT_EQ(drawn[i].state.scale.Mode(), Toolkit::ScaleMode::Twip) << i;
    }
}

// A tile starts at every multiple up to and including the outer size. For 5865 x 4110 the last one
// is at 5400, 3600, which makes 10 x 6 = 60 tiles; a frame of 135 and 210 gives 11 x 7 = 77.
INSTANTIATE_TEST_SUITE_P(
    modTileImage, TilesOnTheMainWindow,
    testing::Values(
        // The client area alone: 5865 x 4110 twips.
        TileGrid{"WithoutAFrame", 0, 0,
                 {0, 600, 1200, 1800, 2400, 3000, 3600, 4200, 4800, 5400},
                 {0, 720, 1440, 2160, 2880, 3600}},
        // An outer size of 6000 x 4320 twips, a whole number of tiles: the tiles at x = 6000 and
        // y = 4320 are drawn too.
        TileGrid{"OuterSizeOnTheGrid", 135, 210,
                 {0, 600, 1200, 1800, 2400, 3000, 3600, 4200, 4800, 5400, 6000},
                 {0, 720, 1440, 2160, 2880, 3600, 4320}}),
    [](const testing::TestParamInfo<TileGrid>& row) { return std::string(row.param.name); });

class TileOfNoSize : public testing::TestWithParam<Toolkit::Placement> {};

// A bare window with one picture box is used, so that the tile's placement can be the parameter. A
// step of zero would never advance, so the painter has to return without drawing.
TEST_P(TileOfNoSize, DrawsNothing)
{
    HeadlessUi::HeadlessBackend backend;
    std::unique_ptr<Toolkit::Window> window = backend.CreateWindow(Toolkit::WindowSettings{
        "frmTest", "Test", true, Toolkit::Placement{0, 0, 3000, 3000}, std::nullopt, std::nullopt});
    const Toolkit::PictureBox& tile =
        window->AddPictureBox(Toolkit::PictureBoxSettings{"Image1", GetParam(), Toolkit::PictureId::Tile, false});
    // The lambda holds references, so the window and the tile must outlive the paint below.
    window->SetPaintHandler([&] { modTileImage::TileImage(*window, tile); });
    window->Show();
    EXPECT_TRUE(backend.LoadedWindow("frmTest").Paint().empty());
}

// No width, no height and neither: one zero side is enough for nothing to be drawn.
INSTANTIATE_TEST_SUITE_P(modTileImage, TileOfNoSize,
                         testing::Values(Toolkit::Placement{0, 0, 0, 720}, Toolkit::Placement{0, 0, 600, 0},
                                         Toolkit::Placement{0, 0, 0, 0}));

}  // namespace

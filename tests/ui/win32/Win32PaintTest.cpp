// What the windows of the Win32 backend paint, read back from them under Wine: the tiles of
// the main window with the yellow between them, the gradient of the instructions window, and
// both painted anew after damage.
#include <gtest/gtest.h>

#include <memory>

#include "Forms.h"
#include "TempDesktop.h"
#include "Win32Backend.h"
#include "Win32TestSupport.h"
#include "frmInstructions.h"
#include "frmSplitJoin.h"

namespace {

using namespace Win32TestSupport;

constexpr COLORREF Background = RGB(255, 255, 192);

RECT Area(int left, int top, int width, int height)
{
    return RECT{left, top, left + width, top + height};
}

// Paints over the whole client area, as another window would have, and lets the window repaint.
void DamageAndRepaint(HWND window)
{
    HDC dc = GetDC(window);
    RECT client{};
    GetClientRect(window, &client);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &client, red);
    DeleteObject(red);
    ReleaseDC(window, dc);
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
}

void ExpectTiles(const ClientPixels& image)
{
    // The tiles drawn at the grid points of 600 x 720 twips (40 x 48 pixels) that no control
    // covers, each a 32 x 32 picture, and the 8-pixel gaps right of and below each.
    for (const POINT tile : {POINT{0, 48}, POINT{0, 96}, POINT{160, 144}, POINT{320, 96}}) {
        EXPECT_GT(image.Unlike(Area(tile.x, tile.y, 32, 32), Background), 32 * 32 / 2) << tile.x << ", " << tile.y;
        EXPECT_EQ(image.Unlike(Area(tile.x + 32, tile.y, 8, 48), Background), 0) << tile.x << ", " << tile.y;
        EXPECT_EQ(image.Unlike(Area(tile.x, tile.y + 32, 40, 16), Background), 0) << tile.x << ", " << tile.y;
    }
    // The white strip of the tile's 32 x 32 image, with "1.44MB" in black.
    EXPECT_GT(image.Unlike(Area(2, 50, 28, 8), RGB(255, 255, 255)), 0);
    EXPECT_LT(image.Unlike(Area(2, 50, 28, 8), RGB(255, 255, 255)), 28 * 8);
}

TEST(Win32Painting, TilesTheMainWindowOnEveryPaint)
{
    TempDesktop desktop;
    Win32Ui::Win32Backend backend;
    Forms forms(backend);
    forms.ShowSplitJoin();
    const HWND window = Handle(forms.SplitJoin().Window());
    UpdateWindow(window);
    ExpectTiles(ClientPixels(window));

    DamageAndRepaint(window);
    ExpectTiles(ClientPixels(window));
}

void ExpectGradient(const ClientPixels& image)
{
    ASSERT_EQ(image.Width(), 564);
    ASSERT_EQ(image.Height(), 320);
    // Column 10 lies left of the text box, column 560 right of it.
    for (const int x : {10, 560}) {
        EXPECT_EQ(image.At(x, 0), RGB(0, 0, 254)) << x;
        EXPECT_EQ(image.At(x, 319), RGB(0, 0, 0)) << x;
        int previousBlue = 255;
        for (int y = 0; y < image.Height(); ++y) {
            const COLORREF colour = image.At(x, y);
            ASSERT_EQ(GetRValue(colour), 0) << x << ", " << y;
            ASSERT_EQ(GetGValue(colour), 0) << x << ", " << y;
            ASSERT_LE(GetBValue(colour), previousBlue) << x << ", " << y;
            previousBlue = GetBValue(colour);
        }
        // 1.25 pixels a band: the middle row shows the middle band.
        EXPECT_NEAR(GetBValue(image.At(x, 160)), 255 - 128, 1) << x;
    }
    // Across the whole width at the bottom row, under the OK button's row.
    EXPECT_EQ(image.Unlike(Area(0, 319, 564, 1), RGB(0, 0, 0)), 0);
}

TEST(Win32Painting, PaintsTheGradientBehindTheInstructionsOnEveryPaint)
{
    TempDesktop desktop;
    Win32Ui::Win32Backend backend;
    Forms forms(backend);
    forms.ShowSplitJoin();
    forms.ShowInstructions();
    ASSERT_NE(forms.Instructions(), nullptr);
    const HWND window = Handle(forms.Instructions()->Window());
    UpdateWindow(window);
    ExpectGradient(ClientPixels(window));
    EXPECT_EQ(forms.Instructions()->Window().ScaleHeight(), 256);

    DamageAndRepaint(window);
    ExpectGradient(ClientPixels(window));
}

// A box outline, as the painters do not draw it (a solid pen one pixel wide), includes both corners.
TEST(Win32Painting, DrawsBoxOutlinesWithBothCorners)
{
    Win32Ui::Win32Backend backend;
    Toolkit::WindowSettings settings;
    settings.name = "frmDrawing";
    settings.caption = "Drawing";
    settings.clientArea = Toolkit::Placement{1500, 1500, 1500, 1500};  // 100 x 100 pixels
    settings.backColour = Toolkit::Colour::Rgb(255, 255, 255);
    const std::unique_ptr<Toolkit::Window> window = backend.CreateWindow(settings);
    const Toolkit::Colour red = Toolkit::Colour::Rgb(255, 0, 0);
    window->SetPaintHandler([&window, red] {
        window->SetScaleMode(Toolkit::ScaleMode::Pixel);
        window->DrawBox({60, 60}, {70, 80}, red);
    });
    window->Show();
    UpdateWindow(Handle(*window));
    const ClientPixels image(Handle(*window));
    EXPECT_EQ(image.At(60, 60), RGB(255, 0, 0));
    EXPECT_EQ(image.At(70, 80), RGB(255, 0, 0));
    EXPECT_EQ(image.At(71, 80), RGB(255, 255, 255));
    EXPECT_EQ(image.At(65, 70), RGB(255, 255, 255));  // an outline only
}

}  // namespace

// The real program on a real X server (Xvfb): it starts, shows its main window where it
// belongs, and paints it. Skipped where Xvfb or the screenshot tools are not installed.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "PixelChecks.h"
#include "TempDesktop.h"

namespace {

bool OnPath(const std::string& tool)
{
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Where the main window's client area lies on a screen of 96 dots per inch without a window
// manager: at 2085, 2265 twips, 5865 x 4110 twips.
const QPoint ClientOrigin(139, 151);
using PixelChecks::PixelsUnlike;
const QColor Background = PixelChecks::MainWindowBackground;

TEST(ProgramUnderXvfb, StartsAndPaintsItsMainWindow)
{
    for (const char* tool : {"xvfb-run", "xwd", "import"}) {
        if (!OnPath(tool))
            GTEST_SKIP() << tool << " is not installed";
    }
    const TempDesktop folder;
    const std::string screenshot = folder.Root() + "/screen.png";
    const std::string command = std::string("env -u QT_QPA_PLATFORM xvfb-run -a -s '-screen 0 1024x768x24' sh '") +
                                KESTROVANE_SCREENSHOT_SCRIPT + "' '" + KESTROVANE_PROGRAM + "' '" + screenshot + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const QImage image(QString::fromStdString(screenshot));
    ASSERT_FALSE(image.isNull());
    // The Exit label, blue, in the top-left corner of the client area.
    EXPECT_EQ(image.pixelColor(ClientOrigin + QPoint(2, 2)), QColor(0, 0, 255));
    // A tile in the first column, third row (x 0, y 1440 twips), 32 pixels square, and the
    // yellow background in the 8-pixel gap to the next column.
    const QRect tile(ClientOrigin + QPoint(0, 96), QSize(32, 32));
    EXPECT_GT(PixelsUnlike(image, tile, Background), 32 * 32 / 2);
    EXPECT_EQ(PixelsUnlike(image, QRect(ClientOrigin + QPoint(32, 96), QSize(8, 32)), Background), 0);
    // Nothing of the window left of its place.
    EXPECT_NE(image.pixelColor(ClientOrigin + QPoint(-1, 10)), Background);
}

}  // namespace

// The real program on a real X server (Xvfb): it starts, shows its main window where it
// belongs, and paints it; keys pressed with xdotool reach it as a user's do. Skipped where Xvfb,
// the screenshot tools or xdotool are not installed.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QRect>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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
                                KESTROVANE_SCREENSHOT_SCRIPT + "' '" + screenshot + "' 15 '" + KESTROVANE_PROGRAM + "'";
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

struct ShownWindow {
    std::string name;
    QRect frame;
};

// The lines of keys-under-xvfb.sh: "STEP NAME|X|Y|WIDTH|HEIGHT;NAME|...;".
std::vector<std::pair<std::string, std::vector<ShownWindow>>> ReadSteps(const std::string& path)
{
    std::vector<std::pair<std::string, std::vector<ShownWindow>>> steps;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        const std::size_t space = line.find(' ');
        std::vector<ShownWindow> windows;
        std::istringstream entries(space == std::string::npos ? "" : line.substr(space + 1));
        for (std::string entry; std::getline(entries, entry, ';');) {
            std::istringstream fields(entry);
            std::string name, x, y, width, height;
            if (std::getline(fields, name, '|') && std::getline(fields, x, '|') && std::getline(fields, y, '|')
                && std::getline(fields, width, '|') && std::getline(fields, height, '|'))
                windows.push_back({name, QRect(std::stoi(x), std::stoi(y), std::stoi(width), std::stoi(height))});
        }
        steps.emplace_back(line.substr(0, space), windows);
    }
    return steps;
}

// From the keyboard alone: Alt+E opens nothing, Enter presses the focused Split, and every box
// and the dialog of the split that follows open over the main window, not in the middle of the
// screen (which, on this larger screen, lies outside the window).
TEST(ProgramUnderXvfb, KeysPressOnlyTheFocusedButtonAndEveryBoxOpensOverTheWindow)
{
    for (const char* tool : {"xvfb-run", "xdotool"}) {
        if (!OnPath(tool))
            GTEST_SKIP() << tool << " is not installed";
    }
    const TempDesktop folder;
    const std::string keysScript =
        (std::filesystem::path(KESTROVANE_SCREENSHOT_SCRIPT).parent_path() / "keys-under-xvfb.sh").string();
    const std::string steps = folder.Root() + "/steps";
    // Qt's own file dialog keeps its settings in the configuration folder: keep them here.
    const std::string command = "env -u QT_QPA_PLATFORM XDG_CONFIG_HOME='" + folder.Root() +
                                "/config' xvfb-run -a -s '-screen 0 1600x1200x24' sh '" + keysScript + "' '" +
                                KESTROVANE_PROGRAM + "' >'" + steps + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const struct {
        const char* step;
        bool boxUp;
        const char* title;  // of the box; any for the file dialog, whose title is Qt's
    } expected[] = {
        {"alt-e", false, ""},
        {"enter-on-split", true, "Splitter Instructions"},
        {"ok", true, nullptr},
        {"escape", true, "Kestrovane"},
        {"ok-no-file", true, "Split Failed"},
        {"ok-failed", false, ""},
    };
    const auto shown = ReadSteps(steps);
    ASSERT_EQ(shown.size(), std::size(expected));
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const auto& [step, windows] = shown[i];
        SCOPED_TRACE(step);
        EXPECT_EQ(step, expected[i].step);
        const ShownWindow* main = nullptr;
        std::vector<const ShownWindow*> others;
        for (const ShownWindow& window : windows) {
            if (window.name == "ZELDORAN FILE SPLITTER")
                main = &window;
            else
                others.push_back(&window);
        }
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(main->frame, QRect(ClientOrigin, QSize(391, 274)));
        EXPECT_EQ(others.size(), expected[i].boxUp ? 1u : 0u);
        if (others.size() != 1)
            continue;
        if (expected[i].title != nullptr) {
            EXPECT_EQ(others[0]->name, expected[i].title);
        }
        // Without a window manager Qt allows for a title bar it cannot see: the box then sits up
        // to 40 pixels higher and 10 further left than the window's centre.
        const QPoint offset = others[0]->frame.center() - main->frame.center();
        EXPECT_LE(std::abs(offset.x()), 20) << offset.x();
        EXPECT_LE(std::abs(offset.y()), 50) << offset.y();
    }
}

}  // namespace

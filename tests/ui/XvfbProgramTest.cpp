// The real program on a real X server (Xvfb): it starts, shows its main window where it
// belongs, and paints it; keys pressed with xdotool reach it as a user's do. Skipped where Xvfb,
// the screenshot tools or xdotool are not installed.
#include <gtest/gtest.h>

#include <QColor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QRect>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "PixelChecks.h"
#include "QtLook.h"
#include "TempDesktop.h"
#include "frmSplitJoinLayout.h"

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
    for (const char* tool : {"Xvfb", "xwd", "import"}) {
        if (!OnPath(tool))
            GTEST_SKIP() << tool << " is not installed";
    }
    const TempDesktop folder;
    const std::string screenshot = folder.Root() + "/screen.png";
    const std::string command = std::string("env -u QT_QPA_PLATFORM sh '" KESTROVANE_XVFB_SCRIPT "' 1024x768x24 sh '") +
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

// A split of a file one byte short of a diskette, from the keyboard: the size report runs to
// three lines, every one inside the window, no nearer its right edge than 8 pixels and above
// the buttons, and its letters stand out from the label's blue.
TEST(ProgramUnderXvfb, ShowsTheWholeSizeReportInsideTheWindowInReadableText)
{
    for (const char* tool : {"Xvfb", "xdotool", "import"}) {
        if (!OnPath(tool))
            GTEST_SKIP() << tool << " is not installed";
    }
    const TempDesktop folder;
    const std::string source = folder.Root() + "/report.doc";
    std::ofstream(source, std::ios::binary) << std::string(1457643, 'k');
    const std::string splitScript =
        (std::filesystem::path(KESTROVANE_SCREENSHOT_SCRIPT).parent_path() / "split-under-xvfb.sh").string();
    const std::string before = folder.Root() + "/before.png";
    const std::string after = folder.Root() + "/after.png";
    const std::string command = "env -u QT_QPA_PLATFORM XDG_CONFIG_HOME='" + folder.Root() +
                                "/config' sh '" KESTROVANE_XVFB_SCRIPT "' 1024x768x24 sh '" + splitScript + "' '" + source +
                                "' '" + before + "' '" + after + "' '" + KESTROVANE_PROGRAM + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_EQ(std::filesystem::file_size(folder.OutputFolder() + "/report.doc Disk 1"), 1457643u);

    const QImage shown(QString::fromStdString(after));
    const QImage tiled(QString::fromStdString(before));
    ASSERT_FALSE(shown.isNull());
    ASSERT_FALSE(tiled.isNull());
    // The status label's pixels: those the split changed right of its left edge, below the
    // selected-file box (which shows the path) and above the buttons.
    const QRect below(ClientOrigin + QPoint(186, 97), QSize(391 - 186, 216 - 97));
    QRect label;
    int blue = 0;
    int readable = 0;
    for (int y = below.top(); y <= below.bottom(); ++y) {
        for (int x = below.left(); x <= below.right(); ++x) {
            const QColor pixel = shown.pixelColor(x, y);
            if (pixel == tiled.pixelColor(x, y))
                continue;
            label |= QRect(x, y, 1, 1);
            blue += pixel == QColor(0, 0, 255) ? 1 : 0;
            readable += PixelChecks::Contrast(pixel, QColor(0, 0, 255)) >= 4.5 ? 1 : 0;
        }
    }
    ASSERT_FALSE(label.isEmpty());
    EXPECT_EQ(label.left(), below.left());
    EXPECT_LE(label.right(), ClientOrigin.x() + 391 - 8 - 1);  // nothing in the margin
    EXPECT_GE(label.height(), 3 * 12);                         // three lines of text at least
    EXPECT_GT(blue, label.width() * label.height() / 3);
    EXPECT_GT(readable, 300);  // the letters, in white or black, whichever reads on blue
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
    for (const char* tool : {"Xvfb", "xdotool"}) {
        if (!OnPath(tool))
            GTEST_SKIP() << tool << " is not installed";
    }
    const TempDesktop folder;
    const std::string keysScript =
        (std::filesystem::path(KESTROVANE_SCREENSHOT_SCRIPT).parent_path() / "keys-under-xvfb.sh").string();
    const std::string steps = folder.Root() + "/steps";
    // Qt's own file dialog keeps its settings in the configuration folder: keep them here.
    const std::string command = "env -u QT_QPA_PLATFORM XDG_CONFIG_HOME='" + folder.Root() +
                                "/config' sh '" KESTROVANE_XVFB_SCRIPT "' 1600x1200x24 sh '" + keysScript + "' '" +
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
        // Centred exactly, although Qt's own placement would allow for a title bar that no window
        // manager draws here.
        const QPoint offset = others[0]->frame.center() - main->frame.center();
        EXPECT_LE(std::abs(offset.x()), 1) << offset.x();
        EXPECT_LE(std::abs(offset.y()), 1) << offset.y();
    }
}

// The lines of progress-under-xvfb.sh: "WHAT VALUE".
std::map<std::string, std::string> ReadFacts(const std::string& path)
{
    std::map<std::string, std::string> facts;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        const std::size_t space = line.find(' ');
        if (space != std::string::npos)
            facts[line.substr(0, space)] = line.substr(space + 1);
    }
    return facts;
}

QRect FrameOf(const std::string& entry)
{
    std::istringstream fields(entry);
    std::string name, x, y, width, height;
    std::getline(fields, name, '|');
    std::getline(fields, x, '|');
    std::getline(fields, y, '|');
    std::getline(fields, width, '|');
    std::getline(fields, height, '|');
    return QRect(std::stoi(x), std::stoi(y), std::stoi(width), std::stoi(height));
}

// The width in pixels that Label1 gives "Split cancelled" inside its border, measured as the
// program does, on a screen of the same resolution.
int CancelledTextWidth()
{
    static int argc = 1;
    static char name[] = "kestrovane_xvfb_tests";
    static char* argv[] = {name, nullptr};
    if (QGuiApplication::instance() == nullptr) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static QGuiApplication application(argc, argv);
    }
    return QFontMetrics(QtLook::QtFont(frmSplitJoinLayout::Label1().font)).horizontalAdvance("Split cancelled");
}

// A split of a gigabyte from the keyboard: its progress window comes up over the main window
// with the focus, its text moves on between two screenshots, Esc cancels, the window goes, no
// piece is left and the status label shows "Split cancelled" (one line of that text's width).
TEST(ProgramUnderXvfb, ProgressWindowMovesAndEscCancelsTheSplit)
{
    for (const char* tool : {"Xvfb", "xdotool", "import", "convert", "truncate", "strace"}) {
        if (!OnPath(tool))
            GTEST_SKIP() << tool << " is not installed";
    }
    const TempDesktop folder;
    const std::string script =
        (std::filesystem::path(KESTROVANE_SCREENSHOT_SCRIPT).parent_path() / "progress-under-xvfb.sh").string();
    const std::string factsFile = folder.Root() + "/facts";
    const std::string command = "env -u QT_QPA_PLATFORM sh '" KESTROVANE_XVFB_SCRIPT "' 1024x768x24 sh '" + script + "' '" +
                                KESTROVANE_PROGRAM + "' '" + folder.Root() + "/run' >'" + factsFile + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    auto facts = ReadFacts(factsFile);
    ASSERT_TRUE(facts.contains("progress") && facts.contains("main")) << command;
    EXPECT_TRUE(facts["progress"].starts_with("Splitting big.bin|")) << facts["progress"];
    EXPECT_EQ(facts["focus"], "Splitting big.bin");
    const QPoint offset = FrameOf(facts["progress"]).center() - FrameOf(facts["main"]).center();
    EXPECT_LE(std::abs(offset.x()), 1) << offset.x();
    EXPECT_LE(std::abs(offset.y()), 1) << offset.y();
    EXPECT_EQ(facts["moved"], "yes");
    EXPECT_EQ(facts["closed"], "yes");
    EXPECT_EQ(facts["pieces"], "0");

    // Label1's top-left corner lies at 2790, 1440 twips: 186, 96 pixels; inside its 1-pixel
    // border the first row is the blue background alone.
    const QImage after(QString::fromStdString(folder.Root() + "/run/after.png"));
    ASSERT_FALSE(after.isNull());
    const QColor blue(0, 0, 255);
    int width = 0;
    while (187 + width < after.width() && after.pixelColor(187 + width, 97) == blue)
        ++width;
    int height = 0;
    while (97 + height < after.height() && after.pixelColor(187, 97 + height) == blue)
        ++height;
    EXPECT_NEAR(width, CancelledTextWidth(), 4);
    EXPECT_LT(height, 2 * QFontMetrics(QtLook::QtFont(frmSplitJoinLayout::Label1().font)).height());
}

// The Motif hints each window gives the window manager: flags, functions, decorations.
struct MotifHints {
    unsigned flags = 0;
    unsigned functions = 0;
    unsigned decorations = 0;
};

MotifHints ParseHints(const std::string& text)
{
    MotifHints hints;
    std::istringstream in(text);
    std::string field;
    unsigned* const fields[] = {&hints.flags, &hints.functions, &hints.decorations};
    for (unsigned* value : fields) {
        if (!std::getline(in, field, ','))
            break;
        *value = static_cast<unsigned>(std::stoul(field, nullptr, 16));
    }
    return hints;
}

// Neither window can be minimized, maximized or resized, whatever the window manager would draw
// by itself: a minimized instructions window would leave the program without a window to see.
// Only the main window has the system menu and the close function. The instructions window is a
// dialog transient for the main window, which window managers that draw buttons of their own
// (openbox, xfwm4, mutter) give no minimize or maximize.
TEST(ProgramUnderXvfb, AsksTheWindowManagerForNoMinimizeMaximizeOrResize)
{
    for (const char* tool : {"Xvfb", "xdotool", "xprop"}) {
        if (!OnPath(tool))
            GTEST_SKIP() << tool << " is not installed";
    }
    const TempDesktop folder;
    const std::string script =
        (std::filesystem::path(KESTROVANE_SCREENSHOT_SCRIPT).parent_path() / "hints-under-xvfb.sh").string();
    const std::string factsFile = folder.Root() + "/hints";
    const std::string command = "env -u QT_QPA_PLATFORM sh '" KESTROVANE_XVFB_SCRIPT "' 1024x768x24 sh '" + script + "' '" +
                                KESTROVANE_PROGRAM + "' >'" + factsFile + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    auto facts = ReadFacts(factsFile);
    ASSERT_TRUE(facts.contains("main") && facts.contains("instructions")) << command;

    constexpr unsigned HasFunctions = 1, HasDecorations = 2;
    constexpr unsigned FunctionResize = 2, FunctionMinimize = 8, FunctionMaximize = 16, FunctionClose = 32;
    constexpr unsigned DecorationAll = 1, DecorationResize = 4, DecorationMenu = 16, DecorationMinimize = 32,
                       DecorationMaximize = 64, DecorationTitle = 8;
    for (const auto& [window, hasControlBox] : {std::pair{"main", true}, std::pair{"instructions", false}}) {
        SCOPED_TRACE(window);
        const MotifHints hints = ParseHints(facts[window]);
        EXPECT_EQ(hints.flags & (HasFunctions | HasDecorations), HasFunctions | HasDecorations) << facts[window];
        EXPECT_EQ(hints.functions & (FunctionResize | FunctionMinimize | FunctionMaximize), 0u) << facts[window];
        EXPECT_EQ(hints.decorations & (DecorationAll | DecorationResize | DecorationMinimize | DecorationMaximize), 0u)
            << facts[window];
        EXPECT_TRUE(hints.decorations & DecorationTitle) << facts[window];
        EXPECT_EQ((hints.functions & FunctionClose) != 0, hasControlBox) << facts[window];
        EXPECT_EQ((hints.decorations & DecorationMenu) != 0, hasControlBox) << facts[window];
    }
    EXPECT_TRUE(facts["instructions-type"].starts_with("_NET_WM_WINDOW_TYPE_DIALOG")) << facts["instructions-type"];
    EXPECT_EQ(facts["instructions-transient-for-main"], "yes");
}

}  // namespace

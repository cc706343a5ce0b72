/*
 * Describes the main window and its controls as plain settings values, which frmSplitJoin hands to
 * the backend when it is constructed. The functions keep no state, and each call returns a new
 * value. The labels take their common look from BlueLabel, and some then change what sets them
 * apart.
 */
#include "frmSplitJoinLayout.h"

namespace frmSplitJoinLayout {

using namespace Toolkit;

namespace {

constexpr Colour LightYellow = Colour::Rgb(255, 255, 192);
constexpr Colour LabelBlue = Colour::Rgb(0, 0, 255);

// The four labels share their look: a single border, blue, title-bar text, centred lines.
LabelSettings BlueLabel(std::string name, Placement placement, std::string caption, Font font)
{
    LabelSettings settings;
    settings.name = std::move(name);
    settings.placement = placement;
    settings.caption = std::move(caption);
    settings.font = std::move(font);
    settings.backColour = LabelBlue;
    settings.foreColour = Colour::System(SystemColour::ActiveTitleBarText);
    settings.singleBorder = true;
    settings.centred = true;
    return settings;
}

}  // namespace

WindowSettings Window()
{
    WindowSettings settings;
    settings.name = "frmSplitJoin";
    settings.caption = "ZELDORAN FILE SPLITTER";
    // Closing the window runs the same ExitCommand as the Exit label.
    settings.controlBox = true;
    settings.clientArea = Placement{2085, 2265, 5865, 4110};
    settings.backColour = LightYellow;
    settings.icon = PictureId::WindowIcon;
    return settings;
}

ButtonSettings cmdSplit()
{
    return ButtonSettings{"cmdSplit", Placement{600, 3240, 1575, 495}, "&Split", std::nullopt};
}

ButtonSettings cmdJoin()
{
    return ButtonSettings{"cmdJoin", Placement{3720, 3240, 1575, 495}, "&Join", std::nullopt};
}

TextBoxSettings Text1()
{
    TextBoxSettings settings;
    settings.name = "Text1";
    // lblSelected ends at 720 + 375 = 1095, 15 twips below this box's top at 1080, so the edges of
    // heading and box overlap.
    settings.placement = Placement{1080, 1080, 3615, 375};
    settings.multiLine = false;
    settings.locked = true;
    return settings;
}

LabelSettings Label1()
{
    LabelSettings settings =
        BlueLabel("Label1", Placement{2790, 1440, 165, 15}, "", Font{"MS Sans Serif", 8.25, true});
    // The label grows with the report put into it; the 165 by 15 placement is only its starting
    // size.
    settings.autoSize = true;
    // Hidden until frmSplitJoin shows it after a split or join has returned.
    settings.visible = false;
    settings.statusLine = true;  // the engine's reports
    return settings;
}

LabelSettings lblSelected()
{
    LabelSettings settings =
        BlueLabel("lblSelected", Placement{1560, 720, 2655, 375}, "Selected File", Font{"Arial Black", 12, true});
    // Has to agree with the name set in Text1(); rename both together.
    settings.namesControl = "Text1";  // the heading of the selected-file box
    return settings;
}

LabelSettings lblExit()
{
    return BlueLabel("lblExit", Placement{0, 0, 735, 375}, "&Exit", Font{"Arial Black", 8.25, true});
}

LabelSettings lblInstructions()
{
    // Starts at 720 while lblExit reaches 735, so the two labels overlap by 15 twips.
    return BlueLabel("lblInstructions", Placement{720, 0, 1335, 375}, "Instructions",
                     Font{"Arial Black", 9, false});
}

PictureBoxSettings Image1()
{
    // The size is also the pitch of the background: TileImage steps 600 across and 720 down.
    return PictureBoxSettings{"Image1", Placement{4440, 120, 600, 720}, PictureId::Tile, false};
}

}  // namespace frmSplitJoinLayout

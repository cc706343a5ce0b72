/*
 * Supplies the settings from which frmInstructions builds its window and controls.
 */
#include "frmInstructionsLayout.h"

namespace frmInstructionsLayout {

using namespace Toolkit;

WindowSettings Window()
{
    WindowSettings settings;
    settings.name = "frmInstructions";
    // "SPLITER " with one T and a trailing space is the caption's own spelling: keep it.
    settings.caption = "Instructions for ZELDORAN FILE SPLITER ";
    // frmInstructions sets no close handler; its way out is cmdOK.
    settings.controlBox = false;
    settings.clientArea = Placement{660, 1125, 8460, 4800};
    return settings;
}

TextBoxSettings Text1()
{
    TextBoxSettings settings;
    settings.name = "Text1";
    // The box ends at 360 + 3495 = 3855, above cmdOK, which starts at 4080 and ends at 4575 in a
    // client area 4800 high.
    settings.placement = Placement{720, 360, 7095, 3495};
    settings.multiLine = true;
    settings.scrollBars = true;
    settings.locked = true;
    settings.foreColour = Colour::System(SystemColour::ActiveTitleBar);
    return settings;
}

ButtonSettings cmdOK()
{
    return ButtonSettings{"cmdOK", Placement{7320, 4080, 615, 495}, "&OK", Font{"MS Sans Serif", 8.25, true}};
}

}  // namespace frmInstructionsLayout

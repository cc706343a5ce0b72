#pragma once
// The main window's settings and controls, in tab order. Places and sizes are in twips.

#include "Window.h"

namespace frmSplitJoinLayout {

Toolkit::WindowSettings Window();
Toolkit::ButtonSettings cmdSplit();
Toolkit::ButtonSettings cmdJoin();
Toolkit::TextBoxSettings Text1();
Toolkit::LabelSettings Label1();
Toolkit::LabelSettings lblSelected();
Toolkit::LabelSettings lblExit();
Toolkit::LabelSettings lblInstructions();
Toolkit::PictureBoxSettings Image1();

}  // namespace frmSplitJoinLayout

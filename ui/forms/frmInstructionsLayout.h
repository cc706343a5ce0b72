#pragma once
// The instructions window's settings and controls, in tab order. Places and sizes are in twips.

#include "Window.h"

namespace frmInstructionsLayout {

Toolkit::WindowSettings Window();
Toolkit::TextBoxSettings Text1();
Toolkit::ButtonSettings cmdOK();

}  // namespace frmInstructionsLayout

#pragma once
// Module modDitherBlue: the instructions window's background, a vertical gradient from blue at
// the top to black at the bottom, drawn on every paint.

#include "Window.h"

namespace modDitherBlue {

// Leaves the window's drawing state set: inside-solid pen 2 pixels wide, copy mode, pixel units
// across and a scale of 256 units down. Draws 256 bands, band i in blue 255 - i between
// y = i - 1 and y = i, each reaching as far right as the screen's width in twips counted in
// pixels, far past the window's edge; band 0 lies just above the client area.
void DitherBlue(Toolkit::Window& formName);

}  // namespace modDitherBlue

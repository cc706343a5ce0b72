#pragma once
// Module modTileImage: the main window's background, copies of the tile control's picture.

#include "Controls.h"
#include "Window.h"

namespace modTileImage {

// Draws the picture of `imageName` at its own size at every point of the grid whose pitch is
// the control's size: x = 0, width, 2 width, ... up to and including the window's outer width,
// and likewise down to its outer height, in the window's twips. The window's background shows
// between the copies, which are smaller than the pitch. A control of no width or height draws
// nothing.
void TileImage(Toolkit::Window& formName, const Toolkit::PictureBox& imageName);

}  // namespace modTileImage

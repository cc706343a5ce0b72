#pragma once
// The program's pictures. Each backend loads its own copy of them; windows and controls name
// them by these values only.

#include "Units.h"

namespace Toolkit {

// A picture's own size, which a backend draws in the screen's pixels: 32 pixels square at 96
// dots per inch, 48 at 144.
inline constexpr Twips PictureSide = 480;

enum class PictureId {
    WindowIcon,  // the torn note page: the main window's and the program's icon
    Tile,        // the note page with "1.44MB" that covers the main window's background
};

}  // namespace Toolkit

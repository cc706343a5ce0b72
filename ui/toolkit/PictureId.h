#pragma once
// The program's pictures. Each backend loads its own copy of them; windows and controls name
// them by these values only.

namespace Toolkit {

enum class PictureId {
    WindowIcon,  // the torn note page: the main window's and the program's icon
    Tile,        // the note page with "1.44MB" that covers the main window's background
};

}  // namespace Toolkit

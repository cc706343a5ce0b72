#pragma once
// The pictures of the windows as Qt resource paths. A program that links kestrovane_resources
// has them registered before main starts; load them with QIcon or QPixmap.
//
// Each is a Windows icon of a 32 x 32 and a 16 x 16 image in 16 colours with a transparency
// mask. Qt reads .ico through its "ico" image format plugin: QIcon takes both images, while
// QPixmap and QImage read the first one, the 32 x 32 image.

namespace KestrovaneResources {

// The main window's icon; the program's own icon is the same picture.
extern const char* const WindowIconPath;  // ":/icons/WindowIcon.ico"

// The note page that covers the main window's background, the picture of Image1.
extern const char* const TilePath;  // ":/icons/Tile.ico"

}  // namespace KestrovaneResources

#include "KestrovaneResources.h"

namespace KestrovaneResources {

// The names come from qt_add_resources in CMakeLists.txt: prefix "/" and the files' own paths.
const char* const WindowIconPath = ":/icons/WindowIcon.ico";
const char* const TilePath = ":/icons/Tile.ico";

}  // namespace KestrovaneResources

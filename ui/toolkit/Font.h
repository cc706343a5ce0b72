#pragma once
// A font as a window asks for it. A backend falls back to a similar installed font where the
// named one is missing.

#include <string>

namespace Toolkit {

struct Font {
    std::string name;  // e.g. "Arial Black"
    double points = 0;
    bool bold = false;
};

}  // namespace Toolkit

#pragma once
// Places and sizes. Windows and controls are placed in twips (1/1440 inch); a backend turns
// them into pixels through the screen's logical resolution (15 twips a pixel at 96 dots per inch).

namespace Toolkit {

using Twips = int;

inline constexpr int TwipsPerInch = 1440;

// A control's or a client area's place and size, in twips.
struct Placement {
    Twips left = 0;
    Twips top = 0;
    Twips width = 0;
    Twips height = 0;
};

// A point in the window's current scale (twips, pixels or user units, see DrawingState.h).
struct Point {
    double x = 0;
    double y = 0;
};

}  // namespace Toolkit

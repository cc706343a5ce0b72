#pragma once
// Twips and a screen's pixels: 15 twips a pixel at 96 dots per inch, 10 at 144. Each backend
// makes one from the logical resolution its system reports for the screen.

#include "Units.h"

namespace Toolkit {

struct ScreenUnits {
    double twipsPerPixelX = 15;
    double twipsPerPixelY = 15;

    // 96 dots per inch stands in where the system reports no resolution.
    static ScreenUnits AtDotsPerInch(double dotsPerInchX, double dotsPerInchY);

    double DotsPerInchY() const { return TwipsPerInch / twipsPerPixelY; }
    int PixelsX(Twips twips) const;
    int PixelsY(Twips twips) const;
    Twips TwipsX(int pixels) const;
    Twips TwipsY(int pixels) const;
};

}  // namespace Toolkit

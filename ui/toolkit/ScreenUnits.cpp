/*
 * Each conversion rounds to the nearest whole number, so a round trip can lose twips: at 15 a
 * pixel, 20 twips give 1 pixel and that gives 15.
 */
#include "ScreenUnits.h"

#include <cmath>

namespace Toolkit {

namespace {

int Round(double value)
{
    return static_cast<int>(std::lround(value));
}

}  // namespace

ScreenUnits ScreenUnits::AtDotsPerInch(double dotsPerInchX, double dotsPerInchY)
{
    // One unusable axis resets both to the default 15.
    if (dotsPerInchX <= 0 || dotsPerInchY <= 0)
        return ScreenUnits{};
    return ScreenUnits{TwipsPerInch / dotsPerInchX, TwipsPerInch / dotsPerInchY};
}

int ScreenUnits::PixelsX(Twips twips) const
{
    return Round(twips / twipsPerPixelX);
}

int ScreenUnits::PixelsY(Twips twips) const
{
    return Round(twips / twipsPerPixelY);
}

Twips ScreenUnits::TwipsX(int pixels) const
{
    return Round(pixels * twipsPerPixelX);
}

Twips ScreenUnits::TwipsY(int pixels) const
{
    return Round(pixels * twipsPerPixelY);
}

}  // namespace Toolkit

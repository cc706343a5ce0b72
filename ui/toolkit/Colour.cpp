/*
 * Measures how strongly two colours contrast and replaces text that would be hard to read with
 * white or black.
 */
#include "Colour.h"

#include <cmath>

namespace Toolkit {

namespace {

// A channel of the sRGB colour space, made linear.
double Linear(std::uint8_t channel)
{
    const double value = channel / 255.0;
    return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(const Colour& colour)
{
    return 0.2126 * Linear(colour.Red()) + 0.7152 * Linear(colour.Green()) + 0.0722 * Linear(colour.Blue());
}

}  // namespace

double ContrastRatio(const Colour& first, const Colour& second)
{
    const double a = RelativeLuminance(first) + 0.05;
    const double b = RelativeLuminance(second) + 0.05;
    // The lighter luminance goes on top, so the order of the arguments does not matter.
    return a > b ? a / b : b / a;
}

Colour ReadableTextColour(const Colour& text, const Colour& back)
{
    if (ContrastRatio(text, back) >= ReadableContrast)
        return text;
    constexpr Colour white = Colour::Rgb(255, 255, 255);
    constexpr Colour black = Colour::Rgb(0, 0, 0);
    // On pure blue (luminance 0.0722) white gives 1.05 / 0.1222, about 8.6, and black about 2.4:
    // white wins.
    return ContrastRatio(white, back) >= ContrastRatio(black, back) ? white : black;
}

}  // namespace Toolkit

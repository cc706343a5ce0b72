#pragma once
// Reading painted pixels: how much of an area differs from one colour, and how well a colour
// reads on another.

#include <QColor>
#include <QImage>
#include <QRect>
#include <cmath>

namespace PixelChecks {

// The main window's light yellow, which shows between the tiles.
inline const QColor MainWindowBackground(255, 255, 192);

// The contrast of two colours as the web's accessibility guidelines measure it, from 1 to 21;
// text needs 4.5 to be read easily.
inline double Contrast(const QColor& first, const QColor& second)
{
    const auto luminance = [](const QColor& colour) {
        const auto linear = [](int channel) {
            const double value = channel / 255.0;
            return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(colour.red()) + 0.7152 * linear(colour.green()) + 0.0722 * linear(colour.blue());
    };
    const double a = luminance(first) + 0.05;
    const double b = luminance(second) + 0.05;
    return a > b ? a / b : b / a;
}

inline int PixelsUnlike(const QImage& image, const QRect& area, const QColor& colour)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.pixelColor(x, y) != colour ? 1 : 0;
    return count;
}

}  // namespace PixelChecks

#pragma once
// Reading painted pixels: how much of an area differs from one colour.

#include <QColor>
#include <QImage>
#include <QRect>

namespace PixelChecks {

// The main window's light yellow, which shows between the tiles.
inline const QColor MainWindowBackground(255, 255, 192);

inline int PixelsUnlike(const QImage& image, const QRect& area, const QColor& colour)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.pixelColor(x, y) != colour ? 1 : 0;
    return count;
}

}  // namespace PixelChecks

#include "modTileImage.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace modTileImage {

using namespace Toolkit;

namespace {

// Sizes are taken as 16-bit whole numbers of twips, which the program's fixed-size windows and
// tile stay far below; a larger size is held at the limit.
std::int16_t ToInt16(Twips value)
{
    constexpr Twips lowest = std::numeric_limits<std::int16_t>::min();
    constexpr Twips highest = std::numeric_limits<std::int16_t>::max();
    return static_cast<std::int16_t>(std::clamp(value, lowest, highest));
}

}  // namespace

void TileImage(Window& formName, const PictureBox& imageName)
{
    const std::int16_t outerWidth = ToInt16(formName.OuterWidth());
    const std::int16_t tileWidth = ToInt16(imageName.Width());
    if (tileWidth <= 0)
        return;
    for (int x = 0; x <= outerWidth; x += tileWidth) {
        // Read afresh for every column.
        const std::int16_t outerHeight = ToInt16(formName.OuterHeight());
        const std::int16_t tileHeight = ToInt16(imageName.Height());
        if (tileHeight <= 0)
            return;
        for (int y = 0; y <= outerHeight; y += tileHeight)
            formName.DrawPicture(imageName.Picture(), Point{static_cast<double>(x), static_cast<double>(y)});
    }
}

}  // namespace modTileImage

/*
 * Paints a gradient in 256 bands on a vertical scale of 256 units, so the bands stretch with the
 * window's height.
 */
#include "modDitherBlue.h"

#include <cstdint>

namespace modDitherBlue {

using namespace Toolkit;

void DitherBlue(Window& formName)
{
    formName.SetDrawStyle(DrawStyle::InsideSolid);
    formName.SetDrawMode(DrawMode::CopyPen);
    formName.SetScaleMode(ScaleMode::Pixel);
    formName.SetDrawWidth(2);
    formName.SetScaleHeight(256);
    // The counter reaches 256 to end the loop, which eight bits could not hold.
    for (std::int16_t band = 0; band <= 255; ++band) {
        const double screenWidth = formName.ScreenWidth();
        const auto blue = static_cast<std::uint8_t>(255 - band);
        formName.DrawBox(Point{0, static_cast<double>(band)}, Point{screenWidth, band - 1.0}, Colour::Rgb(0, 0, blue));
    }
}

}  // namespace modDitherBlue

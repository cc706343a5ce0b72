/*
 * Turns a window's drawing coordinates into client pixels, with a unit held for each axis. The
 * setters only record a unit or an extent; the client size comes in with each query, so a user
 * scale follows a resized window without being set again. The public queries pick an axis with its
 * matching metrics and leave the arithmetic to the two static helpers.
 */
#include "DrawingState.h"

#include <cmath>

namespace Toolkit {

void CoordinateScale::SetScaleMode(ScaleMode mode)
{
    if (mode == ScaleMode::User)
        return;  // a user scale comes from setting its extent, not from the mode alone
    const Unit unit = mode == ScaleMode::Pixel ? Unit::Pixel : Unit::Twip;
    m_x = Axis{unit, 0};
    m_y = Axis{unit, 0};
}

void CoordinateScale::SetScaleHeight(double units)
{
    m_y = Axis{Unit::User, units};
}

ScaleMode CoordinateScale::Mode() const
{
    // One user axis is enough: after SetScaleHeight the horizontal axis still counts twips or
    // pixels.
    if (m_x.unit == Unit::User || m_y.unit == Unit::User)
        return ScaleMode::User;
    // Without a user axis both axes share one unit, as SetScaleMode sets them together.
    return m_x.unit == Unit::Pixel ? ScaleMode::Pixel : ScaleMode::Twip;
}

double CoordinateScale::ScaleHeight(const ClientMetrics& client) const
{
    return Extent(m_y, client.heightPixels, client.twipsPerPixelY);
}

double CoordinateScale::ScaleWidth(const ClientMetrics& client) const
{
    return Extent(m_x, client.widthPixels, client.twipsPerPixelX);
}

PixelPoint CoordinateScale::ToPixels(Point point, const ClientMetrics& client) const
{
    const double x = ToPixels(m_x, point.x, client.widthPixels, client.twipsPerPixelX);
    const double y = ToPixels(m_y, point.y, client.heightPixels, client.twipsPerPixelY);
    // Far-off coordinates (a screen width in twips used as pixels) stay far off but representable.
    const auto clamp = [](double v) { return static_cast<int>(std::lround(std::fmax(-1e8, std::fmin(1e8, v)))); };
    return PixelPoint{clamp(x), clamp(y)};
}

double CoordinateScale::Extent(const Axis& axis, int pixels, double twipsPerPixel)
{
    switch (axis.unit) {
    case Unit::Twip:
        return pixels * twipsPerPixel;
    case Unit::Pixel:
        return pixels;
    case Unit::User:
        return axis.extent;
    }
    return 0;
}

double CoordinateScale::ToPixels(const Axis& axis, double value, int pixels, double twipsPerPixel)
{
    switch (axis.unit) {
    case Unit::Twip:
        return value / twipsPerPixel;
    case Unit::Pixel:
        return value;
    case Unit::User:
        // With an extent of 100 over 300 pixels, 25 lands on pixel 75; a zero extent gives 0
        // instead of a division by zero.
        return axis.extent == 0 ? 0 : value * pixels / axis.extent;
    }
    return 0;
}

}  // namespace Toolkit

#pragma once
// What a window keeps between its drawing operations: the pen style, drawing mode and pen width,
// and the scale that turns the coordinates of boxes and pictures into client pixels.
// A painter sets it and it stays set on the window until changed.

#include "Units.h"

namespace Toolkit {

// The pen styles and drawing modes in use, with the codes the painters' descriptions give them.
// Each backend maps them to its own drawing in one place.
enum class DrawStyle {
    Solid = 0,
    InsideSolid = 6,  // a pen wider than a pixel lies wholly inside the outline it draws
};

enum class DrawMode {
    CopyPen = 13,  // the pen colour replaces what lies beneath
};

enum class ScaleMode {
    User = 0,    // at least one axis has a scale of its own (see SetScaleHeight)
    Twip = 1,
    Pixel = 3,
};

// The client area a scale maps onto.
struct ClientMetrics {
    int widthPixels = 0;
    int heightPixels = 0;
    double twipsPerPixelX = 15;
    double twipsPerPixelY = 15;
};

struct PixelPoint {
    int x = 0;
    int y = 0;
};

// The coordinate system of a window's client area, one axis at a time: an axis counts twips,
// pixels, or user units of which a given number spans the client area. Every axis starts at 0
// on the client area's left or top edge.
class CoordinateScale {
public:
    // Both axes take the unit, with 0 at the client area's left and top edges.
    void SetScaleMode(ScaleMode mode);
    // The vertical axis gets a scale of its own: 0 at the top edge, `units` at the bottom edge.
    // The horizontal axis keeps its unit.
    void SetScaleHeight(double units);

    ScaleMode Mode() const;
    double ScaleHeight(const ClientMetrics& client) const;
    double ScaleWidth(const ClientMetrics& client) const;

    // The client pixel a point falls on, rounded to the nearest pixel.
    PixelPoint ToPixels(Point point, const ClientMetrics& client) const;

private:
    enum class Unit { Twip, Pixel, User };
    struct Axis {
        Unit unit = Unit::Twip;
        double extent = 0;  // user units across the client area (Unit::User only)
    };

    static double Extent(const Axis& axis, int pixels, double twipsPerPixel);
    static double ToPixels(const Axis& axis, double value, int pixels, double twipsPerPixel);

    Axis m_x;
    Axis m_y;
};

struct DrawingState {
    DrawStyle drawStyle = DrawStyle::Solid;
    DrawMode drawMode = DrawMode::CopyPen;
    int drawWidth = 1;  // pixels
    CoordinateScale scale;
};

}  // namespace Toolkit

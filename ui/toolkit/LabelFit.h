#pragma once
// How an auto-size label fits its text, the same on every backend: it keeps its top-left corner
// and takes the size of its text, but never reaches past the client area's right edge less a
// margin. A line too long for that room is broken between words and the label grows downwards,
// so that no part of a report runs off the window. A backend measures the text in the label's
// font; this code decides where the lines break and how large the label is.

#include <functional>
#include <string>

#include "ScreenUnits.h"
#include "Units.h"

namespace Toolkit {

struct PixelSize {
    int width = 0;
    int height = 0;
};

// The size of a text as the label draws it, its lines broken at CR LF only.
using TextMeasure = std::function<PixelSize(const std::string& text)>;

// The room kept free between an auto-size label and the client area's right edge.
inline constexpr Twips AutoSizeRightMargin = 120;

struct FittedText {
    std::string shown;  // the text as the label shows it: one more CR LF wherever a line was broken
    PixelSize size;     // the label's size, its border included
};

// The widest an auto-size label whose left edge lies at `leftPixels` may grow in a client area
// `clientWidthPixels` wide: up to the right edge less AutoSizeRightMargin.
int AutoSizeMaxWidth(const ScreenUnits& units, int leftPixels, int clientWidthPixels);

// Fits `text` into a label of at most `maxWidth` pixels with a border of `border` pixels on
// each side. A line that is too wide is broken at the last space that lets it fit (the space
// goes), a word wider than the room on its own between letters. The empty text leaves the
// border alone.
FittedText FitLabelText(const std::string& text, int maxWidth, int border, const TextMeasure& measure);

}  // namespace Toolkit

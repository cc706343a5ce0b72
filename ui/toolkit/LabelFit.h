#pragma once
// How an auto-size label fits its text, the same on every backend: it keeps its top-left corner
// and takes the size of its text, but never reaches past the client area's right edge less a
// margin. A line too long for that room is broken between words and the label grows downwards,
// so that no part of a report runs off the window. Where the label has a room below it too (the
// status label, above the buttons) and the text broken so would not fit in it, the lines under a
// split's size report keep to one line each, a line too wide shortened in its middle with "…",
// and lines that find no room are left out;
// the backend then shows the whole text in a tooltip and to a screen reader. A backend measures
// the text in the label's font; this code decides where the lines break and how large the label
// is.

#include <functional>
#include <string>
#include <vector>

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
    bool shortened = false;  // a line was shortened with "…" or left out: not all of the text shows
};

// The most a label may take, its border included.
struct LabelRoom {
    int maxWidth = 0;
    int maxHeight = 0;
    int border = 0;
};

inline constexpr const char* Ellipsis = "\u2026";

// The widest an auto-size label whose left edge lies at `leftPixels` may grow in a client area
// `clientWidthPixels` wide: up to the right edge less AutoSizeRightMargin.
int AutoSizeMaxWidth(const ScreenUnits& units, int leftPixels, int clientWidthPixels);

// The room kept free between an auto-size label and the control below it.
inline constexpr Twips AutoSizeBottomMargin = 30;

struct PixelRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The highest an auto-size label at `label` (its left, its top and its widest) may grow: down
// to the top of the first of the other shown controls below its top that it would reach across,
// less AutoSizeBottomMargin, else to the client area's bottom less that margin.
int AutoSizeMaxHeight(const ScreenUnits& units, const PixelRect& label, const std::vector<PixelRect>& shownControls,
                      int clientHeightPixels);

// Fits `text` into a label of at most `maxWidth` pixels with a border of `border` pixels on
// each side. A line that is too wide is broken at the last space that lets it fit (the space
// goes), a word wider than the room on its own between letters. The empty text leaves the
// border alone.
FittedText FitLabelText(const std::string& text, int maxWidth, int border, const TextMeasure& measure);

// The same inside `room`: every line broken as above while the label then stays inside it; else
// the first `wrappedLines` lines of the text are broken so, and each later one keeps to one line,
// shortened in its middle with Ellipsis when it is too wide. The lines that would take the label
// below room.maxHeight are left out, the last one shown then ending in Ellipsis.
FittedText FitLabelText(const std::string& text, const LabelRoom& room, std::size_t wrappedLines,
                        const TextMeasure& measure);


}  // namespace Toolkit

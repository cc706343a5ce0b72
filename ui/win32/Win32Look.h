#pragma once
// How the toolkit's neutral terms look on Windows: twips through the screen's logical
// resolution, colours (RGB and the system colours), fonts by name, size and weight, and the
// message boxes' styles and answers, pen styles and drawing modes in the system's numbers.
// Each of the toolkit's enumerations is mapped here, in one switch.

#include <string>

#include "Colour.h"
#include "DrawingState.h"
#include "Font.h"
#include "ReportTargets.h"
#include "ScreenUnits.h"
#include "Win32Api.h"

namespace Win32Look {

using Toolkit::ScreenUnits;

// The screen's units. The program is DPI-aware, so the screen's own resolution is what the
// system reports.
ScreenUnits UnitsOfScreen();

// A system colour is GetSysColor of the system's colour for that role.
COLORREF ColourOf(const Toolkit::Colour& colour);
// The colour a label draws its text in on its back colour (Toolkit::ReadableTextColour).
COLORREF LabelTextColour(const Toolkit::Colour& text, const Toolkit::Colour& back);
// The same rule for text on a background the system gives (a text box's window colour).
COLORREF ReadableTextColour(COLORREF text, COLORREF back);

// The MessageBoxW flags of a style (MB_OK, MB_ICONEXCLAMATION, MB_OKCANCEL | MB_ICONINFORMATION).
UINT MessageBoxFlags(MsgBoxStyle style);
// The button MessageBoxW returned (IDOK, IDCANCEL). No box of ours has another button: any other
// value is a programming error and raises std::logic_error; 0, the call's failure, raises
// std::runtime_error with the system's error code.
MsgBoxAnswer AnswerOf(int button);

// The GDI pen style (PS_SOLID, PS_INSIDEFRAME) and raster operation (R2_COPYPEN).
int PenStyle(Toolkit::DrawStyle style);
int RasterOperation(Toolkit::DrawMode mode);

// A font of that face, size and weight at the screen's resolution. Where the system lacks the
// face, or draws its bold no heavier than its regular at that size (Wine's stand-in for
// "MS Sans Serif" and "Arial Black" is Liberation Sans, whose bold is regular at 11 pixels), the
// first of a few similar faces that the system has and that keeps the weight; failing all, the
// face the system's font mapper picks. The caller deletes it.
HFONT CreateNamedFont(const Toolkit::Font& font, const ScreenUnits& units);

// The desktop's own font for message boxes, which the controls without a font of their own
// use. The caller deletes it.
HFONT CreateDefaultFont();

// The text of a window or control, in UTF-8.
std::string WindowText(HWND window);

}  // namespace Win32Look

#pragma once
// How the toolkit's neutral terms look on Windows: twips through the screen's logical
// resolution, colours (RGB and the system colours by index) and fonts by name, size and weight.

#include <string>

#include "Colour.h"
#include "Font.h"
#include "ScreenUnits.h"
#include "Win32Api.h"

namespace Win32Look {

using Toolkit::ScreenUnits;

// The screen's units. The program is DPI-aware, so the screen's own resolution is what the
// system reports.
ScreenUnits UnitsOfScreen();

// A system colour is GetSysColor of its index; the toolkit's indices are the system's own.
COLORREF ColourOf(const Toolkit::Colour& colour);

// A font of that face, size and weight at the screen's resolution. The system's font mapper
// picks a similar installed face where the named one is missing. The caller deletes it.
HFONT CreateNamedFont(const Toolkit::Font& font, const ScreenUnits& units);

// The desktop's own font for message boxes, which the controls without a font of their own
// use. The caller deletes it.
HFONT CreateDefaultFont();

// The text of a window or control, as the A functions give it (UTF-8 under the program's
// manifest).
std::string WindowText(HWND window);

}  // namespace Win32Look

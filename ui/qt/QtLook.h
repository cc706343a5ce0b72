#pragma once
// How the toolkit's neutral terms look on Qt: fonts with their fallbacks, colours (RGB and the
// system colours by index), texts with CR LF, and twips through the screen's logical resolution.

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>
#include <string>

#include "Colour.h"
#include "Font.h"
#include "ScreenUnits.h"

namespace QtBackendLook {

// The named font first, then similar ones for a desktop that lacks it, then any sans serif.
QFont QtFont(const Toolkit::Font& font);

// A system colour is the palette's colour for that role: the active title bar is the
// highlight, its text the highlighted text.
QColor ColourOf(const Toolkit::Colour& colour, const QPalette& palette);

// Texts reach the toolkit as 8-bit text in the system code page; CR LF becomes a line break.
QString DisplayText(const std::string& text);
std::string TextFromDisplay(const QString& text);

using Toolkit::ScreenUnits;

// The units of the primary screen, at its logical resolution.
ScreenUnits UnitsOfPrimaryScreen();

}  // namespace QtBackendLook

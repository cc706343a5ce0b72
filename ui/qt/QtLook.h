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
#include "Units.h"

namespace QtBackendLook {

// The named font first, then similar ones for a desktop that lacks it, then any sans serif.
QFont QtFont(const Toolkit::Font& font);

// A system colour is the palette's colour for that role: the active title bar is the
// highlight, its text the highlighted text.
QColor ColourOf(const Toolkit::Colour& colour, const QPalette& palette);

// Texts reach the toolkit as 8-bit text in the system code page; CR LF becomes a line break.
QString DisplayText(const std::string& text);
std::string TextFromDisplay(const QString& text);

// Twips per pixel of the primary screen: 15 at 96 dots per inch.
struct ScreenUnits {
    double twipsPerPixelX = 15;
    double twipsPerPixelY = 15;

    static ScreenUnits OfPrimaryScreen();
    int PixelsX(Toolkit::Twips twips) const;
    int PixelsY(Toolkit::Twips twips) const;
    Toolkit::Twips TwipsX(int pixels) const;
    Toolkit::Twips TwipsY(int pixels) const;
};

}  // namespace QtBackendLook

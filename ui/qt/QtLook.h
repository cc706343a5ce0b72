#pragma once
// How the toolkit's neutral terms look on Qt: fonts with their fallbacks, colours (RGB and the
// system colours), texts with CR LF, twips through the screen's logical resolution, the message
// boxes' styles and answers, and the drawing mode. Each of the toolkit's enumerations is mapped
// here, in one switch; the pen style is the window's to draw (QtWindow::DrawBox).

#include <QColor>
#include <QFont>
#include <QMessageBox>
#include <QPainter>
#include <QPalette>
#include <QString>
#include <string>

#include "Colour.h"
#include "DrawingState.h"
#include "Font.h"
#include "ReportTargets.h"
#include "ScreenUnits.h"

namespace QtLook {

// The named font first, then similar ones for a desktop that lacks it, then any sans serif.
QFont QtFont(const Toolkit::Font& font);

// A system colour is the palette's colour for that role: the active title bar is the
// highlight, its text the highlighted text.
QColor ColourOf(const Toolkit::Colour& colour, const QPalette& palette);
// The colour text is drawn in on a background (Toolkit::ReadableTextColour): a label's on its
// back colour, a text box's on the palette's base.
QColor ReadableTextColour(const QColor& text, const QColor& back);
QColor LabelTextColour(const Toolkit::Colour& text, const Toolkit::Colour& back, const QPalette& palette);

// A style's icon and buttons, and the button that Esc and the close button press.
struct MessageBoxLook {
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton escapeButton;
};
MessageBoxLook LookOf(MsgBoxStyle style);
// The button a box was closed with (QMessageBox::exec). No box of ours has another: any other
// raises std::logic_error.
MsgBoxAnswer AnswerOf(int button);

// How the pen's colour meets what lies beneath.
QPainter::CompositionMode CompositionOf(Toolkit::DrawMode mode);

// Texts reach the toolkit as 8-bit text in the system code page; CR LF becomes a line break.
QString DisplayText(const std::string& text);
std::string TextFromDisplay(const QString& text);

using Toolkit::ScreenUnits;

// The units of the primary screen, at its logical resolution.
ScreenUnits UnitsOfPrimaryScreen();

}  // namespace QtLook

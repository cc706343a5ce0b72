/*
 * Turns the toolkit's neutral values into Qt's and back: fonts, colours, message boxes, texts and
 * screen units. The functions keep no state; what depends on the desktop comes in as a palette or
 * is read from the primary screen. Colours take one path: ColourOf resolves an RGB value or a
 * system role to a QColor, and LabelTextColour feeds two such results to ReadableTextColour. An
 * enumeration value that a switch does not list ends in std::logic_error, not in a guessed look.
 */
#include "QtLook.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <stdexcept>
#include <string>

#include "Units.h"

namespace QtLook {

namespace {

// Fonts of similar shape and width, for desktops without the named one.
QStringList Fallbacks(const QString& family)
{
    if (family == "MS Sans Serif")
        return {"Microsoft Sans Serif", "Liberation Sans", "Nimbus Sans", "DejaVu Sans"};
    if (family == "Arial Black")
        return {"Arial", "Liberation Sans", "Nimbus Sans", "DejaVu Sans"};
    // Other families get no substitutes; the sans serif hint set in QtFont then guides Qt's
    // choice.
    return {};
}

QPalette::ColorRole PaletteRole(Toolkit::SystemColour role)
{
    switch (role) {
    case Toolkit::SystemColour::ActiveTitleBar:
        return QPalette::Highlight;
    case Toolkit::SystemColour::ActiveTitleBarText:
        return QPalette::HighlightedText;
    }
    throw std::logic_error("No system colour of role " + std::to_string(static_cast<int>(role)));
}

}  // namespace

QFont QtFont(const Toolkit::Font& font)
{
    QFont qtFont;
    const QString family = QString::fromStdString(font.name);
    qtFont.setFamilies(QStringList{family} + Fallbacks(family));
    qtFont.setStyleHint(QFont::SansSerif);
    qtFont.setPointSizeF(font.points);
    qtFont.setBold(font.bold);
    return qtFont;
}

QColor ColourOf(const Toolkit::Colour& colour, const QPalette& palette)
{
    // Reads the palette's Active group alone, so the colour stays the same when the window loses
    // the focus.
    if (colour.IsSystem())
        return palette.color(QPalette::Active, PaletteRole(colour.SystemRole()));
    return QColor(colour.Red(), colour.Green(), colour.Blue());
}

QColor ReadableTextColour(const QColor& text, const QColor& back)
{
    // The toolkit compares its own Colour type, so both colours pass through 8-bit channels. Alpha
    // is dropped on the way, and the result is opaque.
    const auto Rgb = [](const QColor& colour) {
        return Toolkit::Colour::Rgb(static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
                                    static_cast<std::uint8_t>(colour.blue()));
    };
    const Toolkit::Colour readable = Toolkit::ReadableTextColour(Rgb(text), Rgb(back));
    return QColor(readable.Red(), readable.Green(), readable.Blue());
}

QColor LabelTextColour(const Toolkit::Colour& text, const Toolkit::Colour& back, const QPalette& palette)
{
    // Both colours are resolved first: a system role has no RGB value to compare until the palette
    // is asked.
    return ReadableTextColour(ColourOf(text, palette), ColourOf(back, palette));
}

MessageBoxLook LookOf(MsgBoxStyle style)
{
    switch (style) {
    case MsgBoxStyle::OkOnly:
        return {QMessageBox::NoIcon, QMessageBox::Ok, QMessageBox::Ok};
    case MsgBoxStyle::Exclamation:
        return {QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok};
    case MsgBoxStyle::OkCancelInformation:
        // With two buttons, Esc has to mean Cancel, so that dismissing the box never counts as
        // consent.
        return {QMessageBox::Information, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel};
    }
    throw std::logic_error("No message box has the style " + std::to_string(static_cast<int>(style)));
}

MsgBoxAnswer AnswerOf(int button)
{
    switch (button) {
    case QMessageBox::Ok:
        return MsgBoxAnswer::Ok;
    case QMessageBox::Cancel:
        return MsgBoxAnswer::Cancel;
    default:
        throw std::logic_error("A message box answered " + std::to_string(button) + ", a button no box of ours has");
    }
}

QPainter::CompositionMode CompositionOf(Toolkit::DrawMode mode)
{
    switch (mode) {
    case Toolkit::DrawMode::CopyPen:
        return QPainter::CompositionMode_SourceOver;  // the colours are opaque: drawn over is copied
    }
    throw std::logic_error("No drawing mode " + std::to_string(static_cast<int>(mode)));
}

QString DisplayText(const std::string& text)
{
    // The length is passed along, so a zero byte within the text does not end it.
    QString display = QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
    display.replace("\r\n", "\n");
    return display;
}

std::string TextFromDisplay(const QString& text)
{
    QString withCrLf = text;
    // Expects bare line breaks: "a\nb" grows from 3 characters to 4, and a CR already before the
    // LF would be doubled.
    withCrLf.replace("\n", "\r\n");
    return withCrLf.toLocal8Bit().toStdString();
}

ScreenUnits UnitsOfPrimaryScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen the default units stand in, so callers need no check of their own.
    if (screen == nullptr)
        return ScreenUnits{};
    return ScreenUnits::AtDotsPerInch(screen->logicalDotsPerInchX(), screen->logicalDotsPerInchY());
}

}  // namespace QtLook

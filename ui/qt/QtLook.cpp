#include "QtLook.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStringList>

#include "Units.h"

namespace QtBackendLook {

namespace {

// Fonts of similar shape and width, for desktops without the named one.
QStringList Fallbacks(const QString& family)
{
    if (family == "MS Sans Serif")
        return {"Microsoft Sans Serif", "Liberation Sans", "Nimbus Sans", "DejaVu Sans"};
    if (family == "Arial Black")
        return {"Arial", "Liberation Sans", "Nimbus Sans", "DejaVu Sans"};
    return {};
}

QPalette::ColorRole SystemColourRole(int index)
{
    switch (index) {
    case Toolkit::SystemColourActiveTitleBar:
        return QPalette::Highlight;
    case Toolkit::SystemColourActiveTitleBarText:
        return QPalette::HighlightedText;
    default:
        return QPalette::WindowText;
    }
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
    if (colour.IsSystem())
        return palette.color(QPalette::Active, SystemColourRole(colour.SystemIndex()));
    return QColor(colour.Red(), colour.Green(), colour.Blue());
}

QString DisplayText(const std::string& text)
{
    QString display = QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
    display.replace("\r\n", "\n");
    return display;
}

std::string TextFromDisplay(const QString& text)
{
    QString withCrLf = text;
    withCrLf.replace("\n", "\r\n");
    return withCrLf.toLocal8Bit().toStdString();
}

ScreenUnits UnitsOfPrimaryScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return ScreenUnits{};
    return ScreenUnits::AtDotsPerInch(screen->logicalDotsPerInchX(), screen->logicalDotsPerInchY());
}

}  // namespace QtBackendLook

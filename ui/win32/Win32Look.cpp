#include "Win32Look.h"

#include <cmath>
#include <vector>

namespace Win32Look {

namespace {

int Round(double value)
{
    return static_cast<int>(std::lround(value));
}

}  // namespace

ScreenUnits UnitsOfScreen()
{
    HDC screen = GetDC(nullptr);
    if (screen == nullptr)
        return ScreenUnits{};
    const int dpiX = GetDeviceCaps(screen, LOGPIXELSX);
    const int dpiY = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return ScreenUnits::AtDotsPerInch(dpiX, dpiY);
}

COLORREF ColourOf(const Toolkit::Colour& colour)
{
    if (colour.IsSystem())
        return GetSysColor(colour.SystemIndex());
    return RGB(colour.Red(), colour.Green(), colour.Blue());
}

HFONT CreateNamedFont(const Toolkit::Font& font, const ScreenUnits& units)
{
    LOGFONTA description{};
    // A negative height asks for the character height, which is what a point size measures.
    description.lfHeight = -Round(font.points * units.DotsPerInchY() / 72.0);
    description.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
    description.lfCharSet = DEFAULT_CHARSET;
    description.lfOutPrecision = OUT_DEFAULT_PRECIS;
    description.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    description.lfQuality = DEFAULT_QUALITY;
    description.lfPitchAndFamily = DEFAULT_PITCH | FF_SWISS;
    lstrcpynA(description.lfFaceName, font.name.c_str(), LF_FACESIZE);
    return CreateFontIndirectA(&description);
}

HFONT CreateDefaultFont()
{
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = sizeof metrics;
    if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        return CreateFontIndirectA(&metrics.lfMessageFont);
    LOGFONTA fallback{};
    GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof fallback, &fallback);
    return CreateFontIndirectA(&fallback);
}

std::string WindowText(HWND window)
{
    const int length = GetWindowTextLengthA(window);
    if (length <= 0)
        return {};
    std::vector<char> text(static_cast<std::size_t>(length) + 1);
    const int copied = GetWindowTextA(window, text.data(), length + 1);
    return std::string(text.data(), static_cast<std::size_t>(copied > 0 ? copied : 0));
}

}  // namespace Win32Look

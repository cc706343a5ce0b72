#include "Win32Look.h"

#include <cmath>
#include <stdexcept>
#include <vector>

// The numbers the toolkit's enumerations document are the system's own.
static_assert(static_cast<UINT>(MsgBoxStyle::OkOnly) == MB_OK);
static_assert(static_cast<UINT>(MsgBoxStyle::Exclamation) == (MB_OK | MB_ICONEXCLAMATION));
static_assert(static_cast<UINT>(MsgBoxStyle::OkCancelInformation) == (MB_OKCANCEL | MB_ICONINFORMATION));
static_assert(static_cast<int>(MsgBoxAnswer::Ok) == IDOK && static_cast<int>(MsgBoxAnswer::Cancel) == IDCANCEL);
static_assert(static_cast<int>(Toolkit::DrawStyle::Solid) == PS_SOLID);
static_assert(static_cast<int>(Toolkit::DrawStyle::InsideSolid) == PS_INSIDEFRAME);
static_assert(static_cast<int>(Toolkit::DrawMode::CopyPen) == R2_COPYPEN);
static_assert(static_cast<int>(Toolkit::SystemColour::ActiveTitleBar) == COLOR_ACTIVECAPTION);
static_assert(static_cast<int>(Toolkit::SystemColour::ActiveTitleBarText) == COLOR_CAPTIONTEXT);

namespace Win32Look {

namespace {

int Round(double value)
{
    return static_cast<int>(std::lround(value));
}

int SystemColourIndex(Toolkit::SystemColour role)
{
    switch (role) {
    case Toolkit::SystemColour::ActiveTitleBar:
        return COLOR_ACTIVECAPTION;
    case Toolkit::SystemColour::ActiveTitleBarText:
        return COLOR_CAPTIONTEXT;
    }
    throw std::logic_error("No system colour of role " + std::to_string(static_cast<int>(role)));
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
        return GetSysColor(SystemColourIndex(colour.SystemRole()));
    return RGB(colour.Red(), colour.Green(), colour.Blue());
}

UINT MessageBoxFlags(MsgBoxStyle style)
{
    switch (style) {
    case MsgBoxStyle::OkOnly:
        return MB_OK;
    case MsgBoxStyle::Exclamation:
        return MB_OK | MB_ICONEXCLAMATION;
    case MsgBoxStyle::OkCancelInformation:
        return MB_OKCANCEL | MB_ICONINFORMATION;
    }
    throw std::logic_error("No message box has the style " + std::to_string(static_cast<int>(style)));
}

MsgBoxAnswer AnswerOf(int button)
{
    switch (button) {
    case IDOK:
        return MsgBoxAnswer::Ok;
    case IDCANCEL:
        return MsgBoxAnswer::Cancel;
    case 0:
        throw std::runtime_error("MessageBoxA failed with error " + std::to_string(GetLastError()));
    default:
        throw std::logic_error("MessageBoxA answered " + std::to_string(button) + ", a button no box of ours has");
    }
}

int PenStyle(Toolkit::DrawStyle style)
{
    switch (style) {
    case Toolkit::DrawStyle::Solid:
        return PS_SOLID;
    case Toolkit::DrawStyle::InsideSolid:
        return PS_INSIDEFRAME;
    }
    throw std::logic_error("No pen has the style " + std::to_string(static_cast<int>(style)));
}

int RasterOperation(Toolkit::DrawMode mode)
{
    switch (mode) {
    case Toolkit::DrawMode::CopyPen:
        return R2_COPYPEN;
    }
    throw std::logic_error("No drawing mode " + std::to_string(static_cast<int>(mode)));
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

/*
 * Turns the toolkit's colours, pen styles, drawing modes, message box styles and fonts into the
 * values Win32 takes, and a message box's result back into an answer. The enumeration switches
 * throw on a value they don't know instead of passing it on to the system. The larger part is the
 * font choice: CreateNamedFont walks a list of faces, makes a candidate of each and tests it on an
 * InkGauge, which lives for that one call. Nothing is cached here, so whoever receives a font from
 * the two Create functions owns it.
 */
#include "Win32Look.h"
#include "Win32Text.h"

#include <cmath>
#include <cstddef>
#include <cstring>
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

// Halves go away from zero, so 13.5 gives 14.
int Round(double value)
{
    return static_cast<int>(std::lround(value));
}

// Without a default case, a compiler that checks switches over enumerations can point here when a
// role is added.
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

LOGFONTA Description(const std::string& face, LONG height, LONG weight)
{
    LOGFONTA description{};
    // A negative height asks for the character height, which is what a point size measures.
    description.lfHeight = height;
    description.lfWeight = weight;
    description.lfCharSet = DEFAULT_CHARSET;
    description.lfOutPrecision = OUT_DEFAULT_PRECIS;
    description.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    description.lfQuality = DEFAULT_QUALITY;
    // The family matters when the face is missing: it steers the system's substitute towards a
    // sans serif.
    description.lfPitchAndFamily = DEFAULT_PITCH | FF_SWISS;
    // Copies at most LF_FACESIZE - 1 characters and always ends the name with a null, so a longer
    // name is cut rather than overrunning the field.
    lstrcpynA(description.lfFaceName, face.c_str(), LF_FACESIZE);
    return description;
}

// Faces of similar shape and width, as the Qt look has them, for a system without the named one.
std::vector<std::string> FacesFor(const std::string& face)
{
    // Order is preference, with the face asked for first.
    if (face == "MS Sans Serif")
        return {face, "Microsoft Sans Serif", "Arial", "Nimbus Sans", "DejaVu Sans"};
    if (face == "Arial Black")
        return {face, "Arial", "Nimbus Sans", "DejaVu Sans"};
    return {face};
}

// A sample text drawn in black on white in a small bitmap: how much ink it takes.
class InkGauge {
public:
    InkGauge()
    {
        HDC screen = GetDC(nullptr);
        m_dc = CreateCompatibleDC(screen);
        // Made from the screen's DC, not from m_dc: a new memory DC holds a monochrome bitmap, and
        // one compatible with it would lose the grey of smoothed edges.
        m_bitmap = CreateCompatibleBitmap(screen, Width, Height);
        ReleaseDC(nullptr, screen);
        // Doubles as the sign of success that Ready reports: it stays null if the DC, the bitmap
        // or the selection failed.
        m_previousBitmap = m_dc != nullptr && m_bitmap != nullptr ? SelectObject(m_dc, m_bitmap) : nullptr;
    }
    ~InkGauge()
    {
        // A bitmap can't be deleted properly while a DC holds it, so the old one goes back first.
        // The handles are tested separately because the constructor may have got only part of the
        // way.
        if (m_previousBitmap != nullptr)
            SelectObject(m_dc, m_previousBitmap);
        if (m_bitmap != nullptr)
            DeleteObject(m_bitmap);
        if (m_dc != nullptr)
            DeleteDC(m_dc);
    }
    InkGauge(const InkGauge&) = delete;
    InkGauge& operator=(const InkGauge&) = delete;

    bool Ready() const { return m_previousBitmap != nullptr; }
    HDC Dc() const { return m_dc; }

    // The darkness of the sample in that font, in whole black pixels.
    long Ink(HFONT font) const
    {
        RECT all{0, 0, Width, Height};
        // Wipes the sample of the previous measurement, which would otherwise be counted again.
        FillRect(m_dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        const HGDIOBJ previousFont = SelectObject(m_dc, font);
        SetTextColor(m_dc, RGB(0, 0, 0));
        SetBkMode(m_dc, TRANSPARENT);
        TextOutA(m_dc, 2, 2, Sample, static_cast<int>(std::strlen(Sample)));
        SelectObject(m_dc, previousFont);
        // GDI may batch drawing calls; this finishes them before the pixels are read.
        GdiFlush();
        long ink = 0;
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x)
                ink += 255 - GetRValue(GetPixel(m_dc, x, y));
        }
        // Grey pixels count in part: two with a red value of 127 add 128 each, and 256 / 255 gives
        // 1.
        return ink / 255;
    }

private:
    static constexpr int Width = 320;
    static constexpr int Height = 48;
    static constexpr const char* Sample = "Join Files Failed 1457643";
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_previousBitmap = nullptr;
};

// Whether the system has the face itself, not a stand-in of another name.
bool HasFace(const InkGauge& gauge, HFONT font, const std::string& face)
{
    // Creating a font succeeds even for a face that isn't installed. Which one the system really
    // took shows once the font is selected and its name asked for; case is ignored in the
    // comparison.
    char shown[LF_FACESIZE] = {};
    const HGDIOBJ previous = SelectObject(gauge.Dc(), font);
    const int length = GetTextFaceA(gauge.Dc(), LF_FACESIZE, shown);
    SelectObject(gauge.Dc(), previous);
    return length > 0 && lstrcmpiA(shown, face.c_str()) == 0;
}

// Bold that is hardly darker than regular (a quarter more ink at least) is not bold to the eye.
bool KeepsTheWeight(const InkGauge& gauge, HFONT bold, const std::string& face, LONG height)
{
    // Same face and height, so the weight alone makes the difference in ink.
    const LOGFONTA description = Description(face, height, FW_NORMAL);
    const HFONT regular = CreateFontIndirectA(&description);
    if (regular == nullptr)
        return false;
    const long regularInk = gauge.Ink(regular);
    DeleteObject(regular);
    // Whole-number form of bold >= 1.25 * regular: against 400 regular, 500 passes (2000 >= 2000)
    // and 499 fails (1996).
    return gauge.Ink(bold) * 4 >= regularInk * 5;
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

// A system colour is looked up at the moment of the call, so a stored result doesn't follow a
// later change of the user's colours.
COLORREF ColourOf(const Toolkit::Colour& colour)
{
    if (colour.IsSystem())
        return GetSysColor(SystemColourIndex(colour.SystemRole()));
    return RGB(colour.Red(), colour.Green(), colour.Blue());
}

COLORREF ReadableTextColour(COLORREF text, COLORREF back)
{
    const auto Rgb = [](COLORREF colour) { return Toolkit::Colour::Rgb(GetRValue(colour), GetGValue(colour), GetBValue(colour)); };
    const Toolkit::Colour readable = Toolkit::ReadableTextColour(Rgb(text), Rgb(back));
    return RGB(readable.Red(), readable.Green(), readable.Blue());
}

COLORREF LabelTextColour(const Toolkit::Colour& text, const Toolkit::Colour& back)
{
    // Both are resolved to real colours first, so a system role can be compared with a fixed
    // colour.
    return ReadableTextColour(ColourOf(text), ColourOf(back));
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
    // MessageBoxW returns 0 on failure. Pass its result here before making another system call, or
    // GetLastError may report a different error.
    case 0:
        throw std::runtime_error("MessageBoxW failed with error " + std::to_string(GetLastError()));
    default:
        throw std::logic_error("MessageBoxW answered " + std::to_string(button) + ", a button no box of ours has");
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
    // A point is 1/72 inch: 10 points at 96 dots per inch are 13.33 pixels, giving -13, and at 144
    // they give -20.
    const LONG height = -Round(font.points * units.DotsPerInchY() / 72.0);
    const LONG weight = font.bold ? FW_BOLD : FW_NORMAL;
    const InkGauge gauge;
    if (gauge.Ready()) {
        for (const std::string& face : FacesFor(font.name)) {
            const LOGFONTA description = Description(face, height, weight);
            const HFONT candidate = CreateFontIndirectA(&description);
            if (candidate == nullptr)
                continue;
            // The ink test runs for bold fonts alone. Both tests deselect the candidate before
            // they return, so it can be handed out or deleted.
            if (HasFace(gauge, candidate, face) && (!font.bold || KeepsTheWeight(gauge, candidate, face, height)))
                return candidate;
            DeleteObject(candidate);
        }
    }
    // Reached when no face passed or the gauge couldn't be made: the name asked for goes in
    // untested and the system picks the nearest font.
    const LOGFONTA named = Description(font.name, height, weight);
    return CreateFontIndirectA(&named);
}

// Built for Windows 2000, the structure ends at lfMessageFont: the size every Windows from 2000
// on takes (Vista and later also take it with iPaddedBorderWidth, which 2000 and XP refuse).
static_assert(sizeof(NONCLIENTMETRICSA) == offsetof(NONCLIENTMETRICSA, lfMessageFont) + sizeof(LOGFONTA),
              "NONCLIENTMETRICSA sized for a later system than Windows 2000");

HFONT CreateDefaultFont()
{
    NONCLIENTMETRICSA metrics{};
    // The system recognises the structure's version by this size, so it must be set before the
    // call.
    metrics.cbSize = sizeof metrics;
    if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        return CreateFontIndirectA(&metrics.lfMessageFont);
    LOGFONTA fallback{};
    // The stock font is shared, so its description is copied into a new font that the caller may
    // delete, as on the other path.
    GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof fallback, &fallback);
    return CreateFontIndirectA(&fallback);
}

std::string WindowText(HWND window)
{
    const int length = GetWindowTextLengthW(window);
    // Zero means an empty text or a failure; both give an empty string.
    if (length <= 0)
        return {};
    std::vector<wchar_t> text(static_cast<std::size_t>(length) + 1);
    const int copied = GetWindowTextW(window, text.data(), length + 1);
    // Uses the count really copied, since the length reported beforehand may be larger than the
    // text.
    return Win32Ui::Utf8(std::wstring_view(text.data(), static_cast<std::size_t>(copied > 0 ? copied : 0)));
}

}  // namespace Win32Look

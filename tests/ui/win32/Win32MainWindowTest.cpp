// The main window on the Win32 backend, in this process under Wine: the window and its controls
// in pixels, captions, styles, fonts and colours, focus and access keys, message boxes answered
// by a posted click, and End.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Forms.h"
#include "ModKestrovane.h"
#include "TempDesktop.h"
#include "TestFiles.h"
#include "Win32Backend.h"
#include "Win32TestSupport.h"
#include "Win32Text.h"
#include "clsMessage.h"
#include "frmSplitJoin.h"
#include "frmSplitJoinLayout.h"

#include <commctrl.h>  // after the Windows headers it needs

namespace {

using namespace Win32TestSupport;

class Win32MainWindow : public testing::Test {
protected:
    Win32MainWindow()
    {
        forms.ShowSplitJoin();
        backend.ProcessQueuedMessages();
        window = Handle(forms.SplitJoin().Window());
    }

    HWND Child(const char* name) { return Control(forms.SplitJoin().Window(), name); }

    TempDesktop desktop;
    Win32Ui::Win32Backend backend;
    Forms forms{backend};
    HWND window = nullptr;
};

Rect Pixels(int left, int top, int width, int height)
{
    return Rect{left, top, width, height};
}

TEST_F(Win32MainWindow, HasItsCaptionFixedBorderControlBoxAndIcon)
{
    ASSERT_EQ(backend.Units().twipsPerPixelX, 15) << "the pixel values below are for 96 dpi";
    EXPECT_EQ(TextOf(window), "ZELDORAN FILE SPLITTER");
    EXPECT_TRUE(IsWindowVisible(window));

    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(origin.x, 139);  // 2085 twips
    EXPECT_EQ(origin.y, 151);  // 2265 twips
    EXPECT_EQ(client.right, 391);   // 5865 twips
    EXPECT_EQ(client.bottom, 274);  // 4110 twips

    const LONG style = StyleOf(window);
    EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(style & WS_THICKFRAME);
    EXPECT_FALSE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);

    // The outer size is the frame's, border and title bar included.
    RECT outer{};
    GetWindowRect(window, &outer);
    EXPECT_GT(outer.right - outer.left, client.right);
    EXPECT_GT(outer.bottom - outer.top, client.bottom + GetSystemMetrics(SM_CYCAPTION) - 1);
    EXPECT_EQ(forms.SplitJoin().Window().OuterWidth(), (outer.right - outer.left) * 15);
    EXPECT_EQ(forms.SplitJoin().Window().OuterHeight(), (outer.bottom - outer.top) * 15);

    for (const auto& [which, size] : {std::pair{ICON_BIG, SM_CXICON}, std::pair{ICON_SMALL, SM_CXSMICON}}) {
        const auto icon = reinterpret_cast<HICON>(SendMessageA(window, WM_GETICON, static_cast<WPARAM>(which), 0));
        ASSERT_NE(icon, nullptr) << which;
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP mask{};
        GetObjectA(info.hbmMask, sizeof mask, &mask);
        EXPECT_EQ(mask.bmWidth, GetSystemMetrics(size)) << which;
        DeleteObject(info.hbmMask);
        DeleteObject(info.hbmColor);
    }
}

struct ControlPlace {
    const char* name;
    const char* className;
    Rect pixels;
    bool shown;
};

TEST_F(Win32MainWindow, PlacesEveryControlInPixels)
{
    const ControlPlace places[] = {
        {"cmdSplit", "Button", Pixels(40, 216, 105, 33), true},
        {"cmdJoin", "Button", Pixels(248, 216, 105, 33), true},
        {"Text1", "Edit", Pixels(72, 72, 241, 25), true},
        {"Label1", "Static", Pixels(186, 96, 11, 1), false},
        {"lblSelected", "Static", Pixels(104, 48, 177, 25), true},
        {"lblExit", "Static", Pixels(0, 0, 49, 25), true},
        {"lblInstructions", "Static", Pixels(48, 0, 89, 25), true},
    };
    for (const ControlPlace& place : places) {
        const HWND control = Child(place.name);
        ASSERT_NE(control, nullptr) << place.name;
        EXPECT_EQ(ClassOf(control), place.className) << place.name;
        EXPECT_EQ(PlaceInParent(control), place.pixels) << place.name;
        EXPECT_EQ(IsWindowVisible(control) != FALSE, place.shown) << place.name;
    }
    // The tile control has no window of its own.
    EXPECT_EQ(Child("Image1"), nullptr);
}

// A screen reader names an edit box after the static control just before it in Z order: the
// selected-file box follows its heading, "Selected File", not the Join button. The tab order,
// which follows the Z order, still skips the labels.
TEST_F(Win32MainWindow, TheSelectedFileBoxFollowsItsHeadingInZOrder)
{
    EXPECT_EQ(GetWindow(Child("Text1"), GW_HWNDPREV), Child("lblSelected"));
    EXPECT_EQ(GetWindow(Child("lblSelected"), GW_HWNDPREV), Child("cmdJoin"));
    std::vector<std::string> tabOrder;
    HWND next = Child("cmdSplit");
    do {
        tabOrder.push_back(TextOf(next));
        next = GetNextDlgTabItem(window, next, FALSE);
    } while (next != nullptr && next != Child("cmdSplit") && tabOrder.size() < 10);
    EXPECT_EQ(tabOrder, (std::vector<std::string>{"&Split", "&Join", ""}));
}

struct LabelLook {
    const char* name;
    const char* caption;
    const char* face;
    LONG height;  // character height in pixels at 96 dpi, as a negative LOGFONT height
    LONG weight;
};

TEST_F(Win32MainWindow, ShowsTheBlueLabelsWithTheirCaptionsAndFonts)
{
    const LabelLook looks[] = {
        {"Label1", "", "MS Sans Serif", -11, FW_BOLD},
        {"lblSelected", "Selected File", "Arial Black", -16, FW_BOLD},
        {"lblExit", "&Exit", "Arial Black", -11, FW_BOLD},
        {"lblInstructions", "Instructions", "Arial Black", -12, FW_NORMAL},
    };
    const ClientPixels painted(window);
    for (const LabelLook& look : looks) {
        const HWND label = Child(look.name);
        ASSERT_NE(label, nullptr) << look.name;
        EXPECT_EQ(TextOf(label), look.caption) << look.name;
        const LONG style = StyleOf(label);
        EXPECT_EQ(style & SS_TYPEMASK, SS_CENTER) << look.name;
        EXPECT_TRUE(style & WS_BORDER) << look.name;
        EXPECT_TRUE(style & SS_NOTIFY) << look.name;  // clicks reach the window
        EXPECT_FALSE(style & WS_TABSTOP) << look.name;

        const LOGFONTA font = FontOf(label);
        EXPECT_TRUE(NamedOrSimilarFace(font.lfFaceName, look.face)) << look.name << ": " << font.lfFaceName;
        EXPECT_EQ(font.lfHeight, look.height) << look.name;
        EXPECT_EQ(font.lfWeight, look.weight) << look.name;
        // A face the system has itself, not a stand-in of another name.
        EXPECT_EQ(DrawnFace(label), font.lfFaceName) << look.name;

        // Title-bar text (system colour 9) where it reads on blue; else white or black, which
        // is white on this blue.
        const ControlColours colours = ColoursOf(label);
        EXPECT_EQ(colours.brush, RGB(0, 0, 255)) << look.name;
        const COLORREF titleText = GetSysColor(COLOR_CAPTIONTEXT);
        const Toolkit::Colour titleRgb = Toolkit::Colour::Rgb(GetRValue(titleText), GetGValue(titleText), GetBValue(titleText));
        const bool readable = Toolkit::ContrastRatio(titleRgb, Toolkit::Colour::Rgb(0, 0, 255)) >= Toolkit::ReadableContrast;
        EXPECT_EQ(colours.text, readable ? titleText : RGB(255, 255, 255)) << look.name;
    }
    // Opaque blue inside the border, where no letter is, and the border itself.
    EXPECT_EQ(painted.At(106, 50), RGB(0, 0, 255));
    EXPECT_EQ(painted.At(1, 23), RGB(0, 0, 255));
    EXPECT_NE(painted.At(0, 0), RGB(0, 0, 255));
}

TEST_F(Win32MainWindow, HasPlainButtonsAndALockedOneLineBox)
{
    for (const auto& [name, caption] : {std::pair{"cmdSplit", "&Split"}, std::pair{"cmdJoin", "&Join"}}) {
        const HWND button = Child(name);
        EXPECT_EQ(TextOf(button), caption) << name;
        EXPECT_EQ(StyleOf(button) & BS_TYPEMASK, BS_PUSHBUTTON) << name;
        EXPECT_TRUE(StyleOf(button) & WS_TABSTOP) << name;
    }
    // No default button for Enter.
    EXPECT_NE(HIWORD(SendMessageA(window, DM_GETDEFID, 0, 0)), DC_HASDEFID);

    const HWND text1 = Child("Text1");
    EXPECT_TRUE(StyleOf(text1) & ES_READONLY);
    EXPECT_FALSE(StyleOf(text1) & ES_MULTILINE);
    EXPECT_TRUE(StyleOf(text1) & WS_TABSTOP);
    EXPECT_EQ(TextOf(text1), "");
    // Locked is not greyed: the box keeps the background of one that can be typed in.
    EXPECT_EQ(ColoursOf(text1).brush, GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(ColoursOf(text1).text, GetSysColor(COLOR_WINDOWTEXT));
}

// A path longer than the box shows its end, the file's name, not its start.
TEST(Win32SelectedFileBox, ShowsTheEndOfALongPath)
{
    Win32Ui::Win32Backend backend;
    std::unique_ptr<Toolkit::Window> window = backend.CreateWindow(frmSplitJoinLayout::Window());
    Toolkit::TextBox& text1 = window->AddTextBox(frmSplitJoinLayout::Text1());
    const std::string path = "C:\\" + std::string(120, 'a') + "\\report.doc";
    text1.SetText(path);
    const HWND box = Control(*window, "Text1");
    // The first character shown (EM_GETFIRSTVISIBLELINE of a one-line box) lies far into the
    // folder: the box, some 40 characters wide, is scrolled to the end.
    EXPECT_GT(SendMessageA(box, EM_GETFIRSTVISIBLELINE, 0, 0), 60);
    EXPECT_EQ(TextOf(box), path);
}

TEST_F(Win32MainWindow, TabsBetweenTheButtonsAndTheBoxOnly)
{
    EXPECT_EQ(GetFocus(), Child("cmdSplit"));
    for (const char* next : {"cmdJoin", "Text1", "cmdSplit"}) {
        PostKey(WM_KEYDOWN, VK_TAB);
        backend.ProcessQueuedMessages();
        EXPECT_EQ(GetFocus(), Child(next)) << next;
    }
}

TEST_F(Win32MainWindow, AltEMovesTheFocusToSplitWithoutEnding)
{
    PostKey(WM_KEYDOWN, VK_TAB);  // to Join, as a user would
    backend.ProcessQueuedMessages();
    ASSERT_EQ(GetFocus(), Child("cmdJoin"));
    PostKey(WM_SYSCHAR, 'e');
    backend.ProcessQueuedMessages();
    EXPECT_EQ(GetFocus(), Child("cmdSplit"));
    // Only the button with the focus has the default button's heavy border.
    EXPECT_EQ(StyleOf(Child("cmdSplit")) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    EXPECT_EQ(StyleOf(Child("cmdJoin")) & BS_TYPEMASK, BS_PUSHBUTTON);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_FALSE(backend.Ended());
}

TEST_F(Win32MainWindow, AltJShowsTheJoinExplanationAndCancelEndsTheCommand)
{
    BoxContent shown;
    const BoxAnswerer answerer({[&shown](HWND box) {
        shown = ContentOf(box);
        PostClick(box, IDCANCEL);
    }});
    PostKey(WM_SYSCHAR, 'j');
    backend.ProcessQueuedMessages();

    ASSERT_EQ(answerer.Answered(), 1);
    EXPECT_EQ(shown.title, "Instruction to Join the files");
    EXPECT_EQ(shown.text, clsMessage().msgJoin);
    EXPECT_TRUE(shown.hasIcon);
    EXPECT_TRUE(shown.hasOk);
    EXPECT_TRUE(shown.hasCancel);
    EXPECT_EQ(shown.owner, window);
    // The program's icon, not the system's.
    EXPECT_NE(shown.titleIcon, nullptr);
    EXPECT_EQ(shown.titleIcon, backend.ClassIcon(false));
    EXPECT_EQ(shown.smallTitleIcon, backend.ClassIcon(true));
    // Centred over the window that is shown.
    RECT outer{};
    GetWindowRect(window, &outer);
    EXPECT_NEAR(shown.place.left + shown.place.right, outer.left + outer.right, 1);
    EXPECT_NEAR(shown.place.top + shown.place.bottom, outer.top + outer.bottom, 1);
    // No dialog came up after the box, and the window shows what it showed before.
    EXPECT_EQ(answerer.Unexpected(), 0);
    EXPECT_EQ(TextOf(Child("Text1")), "");
    EXPECT_FALSE(IsWindowVisible(Child("Label1")));
    EXPECT_EQ(forms.SplitJoin().FileDialog().FileName(), "");
}

// Enter presses the focused button and no other; Esc presses none.
TEST_F(Win32MainWindow, EnterPressesOnlyTheFocusedButton)
{
    std::vector<std::string> titles;
    const auto cancel = [&titles](HWND box) {
        titles.push_back(ContentOf(box).title);
        PostClick(box, IDCANCEL);
    };
    const BoxAnswerer answerer({cancel, cancel});
    for (const char* focused : {"Text1", "cmdJoin", "cmdSplit"}) {
        SetFocus(Child(focused));
        PostKey(WM_KEYDOWN, VK_ESCAPE);
        PostKey(WM_KEYDOWN, VK_RETURN);
        backend.ProcessQueuedMessages();
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Instruction to Join the files", "Splitter Instructions"}));
    EXPECT_EQ(answerer.Unexpected(), 0);
    EXPECT_FALSE(backend.Ended());
}

TEST_F(Win32MainWindow, ClickOnExitEndsTheProgram)
{
    SendMessageA(Child("lblExit"), WM_LBUTTONDOWN, MK_LBUTTON, 0);
    SendMessageA(Child("lblExit"), WM_LBUTTONUP, 0, 0);
    EXPECT_TRUE(backend.Ended());
    EXPECT_FALSE(IsWindowVisible(window));
    MSG quit{};
    EXPECT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(backend.Run(), 0);
}

TEST_F(Win32MainWindow, TheCloseBoxEndsTheProgram)
{
    SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(backend.Ended());
    EXPECT_FALSE(IsWindowVisible(window));
}

// The system's open-file dialog: from C:\ with the one filter entry, over the main window; a
// cancel is no file, and a chosen file's name is in the dialog the next time it opens.
TEST_F(Win32MainWindow, OpenFileDialogStartsAtTheRootAndKeepsTheFileName)
{
    std::string chosen = desktop.Desktop() + "\\report.doc";
    std::replace(chosen.begin(), chosen.end(), '/', '\\');
    WriteHostFile(chosen, PatternBytes(3));
    constexpr int FileNameBox = 0x47C;  // cmb13: the explorer dialog's file name
    BoxContent cancelled;
    BoxContent picked;
    std::string offeredName;
    const BoxAnswerer answerer({[&](HWND dialog) {
                                    cancelled = ContentOf(dialog);
                                    PostClick(dialog, IDCANCEL);
                                },
                                [&](HWND dialog) {
                                    picked = ContentOf(dialog);
                                    SetDlgItemTextA(dialog, FileNameBox, chosen.c_str());
                                    PostClick(dialog, IDOK);
                                },
                                [&](HWND dialog) {
                                    offeredName = TextOf(GetDlgItem(dialog, FileNameBox));
                                    PostClick(dialog, IDCANCEL);
                                }});
    const Toolkit::OpenFileRequest request{"C:\\", {{"All Files *.*", {"*"}}}};
    EXPECT_EQ(backend.ChooseFileToOpen(request), std::nullopt);
    EXPECT_EQ(backend.ChooseFileToOpen(request), chosen);
    EXPECT_EQ(backend.ChooseFileToOpen(request), std::nullopt);
    ASSERT_EQ(answerer.Answered(), 3);
    EXPECT_EQ(cancelled.title, "Open");
    EXPECT_EQ(cancelled.owner, window);
    EXPECT_EQ(cancelled.titleIcon, backend.ClassIcon(false));
    RECT outer{};
    GetWindowRect(window, &outer);
    // Centred when it came up, over the window; the dialog then lays itself out and grows a little.
    const POINT centre{(cancelled.place.left + cancelled.place.right) / 2, (cancelled.place.top + cancelled.place.bottom) / 2};
    EXPECT_NEAR(centre.x, (outer.left + outer.right) / 2, 8);
    EXPECT_TRUE(PtInRect(&outer, centre));
    EXPECT_NE(offeredName.find("report.doc"), std::string::npos) << offeredName;
}

// The contrast of two colours as the web's accessibility guidelines measure it, from 1 to 21.
double Contrast(COLORREF first, COLORREF second)
{
    const auto luminance = [](COLORREF colour) {
        const auto linear = [](int channel) {
            const double value = channel / 255.0;
            return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(GetRValue(colour)) + 0.7152 * linear(GetGValue(colour)) + 0.0722 * linear(GetBValue(colour));
    };
    const double a = luminance(first) + 0.05;
    const double b = luminance(second) + 0.05;
    return a > b ? a / b : b / a;
}

// A split of a file one byte short of a diskette, as the window shows it afterwards: the size
// report runs to three lines, every one inside the window, no nearer its right edge than 8
// pixels and above the buttons, and its letters stand out from the label's blue.
TEST_F(Win32MainWindow, ShowsTheWholeSizeReportInsideTheWindowInReadableText)
{
    std::string source = desktop.Root() + "\\report.doc";
    std::replace(source.begin(), source.end(), '/', '\\');
    WriteHostFile(source, PatternBytes(1457643));
    constexpr int FileNameBox = 0x47C;  // cmb13: the explorer dialog's file name
    const BoxAnswerer answerer({[](HWND explanation) { PostClick(explanation, IDOK); },
                                [&source](HWND dialog) {
                                    SetDlgItemTextA(dialog, FileNameBox, source.c_str());
                                    PostClick(dialog, IDOK);
                                }});
    UpdateWindow(window);
    const ClientPixels tiled(window);
    PostKey(WM_KEYDOWN, VK_RETURN);  // on Split, which has the focus
    backend.ProcessQueuedMessages();
    ASSERT_EQ(answerer.Answered(), 2);
    EXPECT_EQ(answerer.Unexpected(), 0);
    UpdateWindow(window);
    const ClientPixels shown(window);

    // The status label's pixels: those the split changed right of its left edge, below the
    // selected-file box (which shows the path) and above the buttons.
    RECT label{shown.Width(), shown.Height(), 0, 0};
    int blue = 0;
    int readable = 0;
    for (int y = 97; y < 216; ++y) {
        for (int x = 186; x < shown.Width(); ++x) {
            const COLORREF pixel = shown.At(x, y);
            if (pixel == tiled.At(x, y))
                continue;
            label = RECT{std::min<LONG>(label.left, x), std::min<LONG>(label.top, y), std::max<LONG>(label.right, x + 1),
                         std::max<LONG>(label.bottom, y + 1)};
            blue += pixel == RGB(0, 0, 255) ? 1 : 0;
            readable += Contrast(pixel, RGB(0, 0, 255)) >= 4.5 ? 1 : 0;
        }
    }
    ASSERT_LT(label.left, label.right);
    EXPECT_EQ(label.left, 186);
    EXPECT_LE(label.right, 391 - 8);  // nothing in the margin
    EXPECT_GE(label.bottom - label.top, 3 * 11);  // three lines of text at least
    EXPECT_GT(blue, (label.right - label.left) * (label.bottom - label.top) / 3);
    EXPECT_GT(readable, 300);  // the letters, in white or black, whichever reads on blue
}

struct BoxStyle {
    const char* name;
    MsgBoxStyle style;
    const char* title;
    const char* shownTitle;
    bool icon;
    bool cancel;
    int press;
    MsgBoxAnswer answer;
};

void PrintTo(const BoxStyle& row, std::ostream* out)
{
    *out << row.name;
}

class Win32MessageBoxes : public testing::TestWithParam<BoxStyle> {
protected:
    Win32Ui::Win32Backend backend;
};

TEST_P(Win32MessageBoxes, ShowTheButtonsAndIconOfTheirStyle)
{
    const BoxStyle& expected = GetParam();
    BoxContent shown;
    const BoxAnswerer answerer({[&](HWND box) {
        shown = ContentOf(box);
        PostClick(box, expected.press);
    }});
    EXPECT_EQ(backend.MsgBox("first line\r\nsecond line", expected.style, expected.title), expected.answer);
    ASSERT_EQ(answerer.Answered(), 1);
    EXPECT_EQ(shown.title, expected.shownTitle);
    EXPECT_EQ(shown.text, "first line\r\nsecond line");
    EXPECT_EQ(shown.hasIcon, expected.icon);
    EXPECT_TRUE(shown.hasOk);
    EXPECT_EQ(shown.hasCancel, expected.cancel);
    // The program's icon in its title bar, also without a window of ours to belong to.
    EXPECT_EQ(shown.owner, nullptr);
    EXPECT_NE(shown.titleIcon, nullptr);
    EXPECT_EQ(shown.titleIcon, backend.ClassIcon(false));
}

INSTANTIATE_TEST_SUITE_P(
    Win32Backend, Win32MessageBoxes,
    testing::Values(
        BoxStyle{"Style0Untitled", MsgBoxStyle::OkOnly, "", "Kestrovane", false, false, IDOK, MsgBoxAnswer::Ok},
        BoxStyle{"Style48", MsgBoxStyle::Exclamation, "Split Failed", "Split Failed", true, false, IDOK, MsgBoxAnswer::Ok},
        BoxStyle{"Style65AnsweredOk", MsgBoxStyle::OkCancelInformation, "Join", "Join", true, true, IDOK, MsgBoxAnswer::Ok},
        BoxStyle{"Style65AnsweredCancel", MsgBoxStyle::OkCancelInformation, "Join", "Join", true, true, IDCANCEL,
                 MsgBoxAnswer::Cancel}),
    [](const testing::TestParamInfo<BoxStyle>& row) { return std::string(row.param.name); });

// A short text on one line of its own width; a report too wide for the window on more lines,
// inside the client area less its margin of 8 pixels, from the same top-left corner.
TEST(Win32StatusLabel, GrowsToFitItsTextFromItsTopLeftCornerWithinTheWindow)
{
    Win32Ui::Win32Backend backend;
    std::unique_ptr<Toolkit::Window> window = backend.CreateWindow(frmSplitJoinLayout::Window());
    Toolkit::Label& label = window->AddLabel(frmSplitJoinLayout::Label1());
    label.SetVisible(true);
    const HWND handle = Control(*window, "Label1");
    HDC dc = GetDC(handle);
    const HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(handle, WM_GETFONT, 0, 0)));
    SIZE shortLine{};
    GetTextExtentPoint32A(dc, "Join Files Failed", 17, &shortLine);
    SelectObject(dc, previous);
    ReleaseDC(handle, dc);

    label.SetText("Join Files Failed");
    EXPECT_EQ(PlaceInParent(handle), (Rect{186, 96, shortLine.cx + 2, shortLine.cy + 2}));
    // A "&" of a file's name is drawn and measured as itself: a status has no access key.
    const std::string ampersand = "R&D.doc";
    dc = GetDC(handle);
    const HGDIOBJ font = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(handle, WM_GETFONT, 0, 0)));
    SIZE ampersandLine{};
    GetTextExtentPoint32A(dc, ampersand.c_str(), static_cast<int>(ampersand.size()), &ampersandLine);
    SelectObject(dc, font);
    ReleaseDC(handle, dc);
    label.SetText(ampersand);
    EXPECT_EQ(PlaceInParent(handle), (Rect{186, 96, ampersandLine.cx + 2, ampersandLine.cy + 2}));
    EXPECT_NE(GetWindowLongW(handle, GWL_STYLE) & SS_NOPREFIX, 0);

    const std::string report = "The length of the selected file is 1457643 bytes\r\n This will require 1 floppy Disk";
    label.SetText(report);
    const Rect place = PlaceInParent(handle);
    EXPECT_EQ(place.left, 186);
    EXPECT_EQ(place.top, 96);
    EXPECT_LE(place.left + place.width, 391 - 8);
    EXPECT_GE(place.height, 3 * shortLine.cy);
    EXPECT_LT(place.top + place.height, 216);  // above the buttons
    EXPECT_EQ(label.Text(), report);
    // Shown whole, with a line break in place of each space where a line was broken.
    std::string shown = TextOf(handle);
    EXPECT_NE(shown, report);
    for (std::size_t at = shown.find("\r\n"); at != std::string::npos; at = shown.find("\r\n", at + 1))
        shown.replace(at, 2, at + 2 < shown.size() && shown[at + 2] == ' ' ? "\r\n" : " ");
    EXPECT_EQ(shown, report);
}

struct TooltipSearch {
    HWND control;
    std::optional<std::string> text;
};

// For EnumThreadWindows: the text of the tool for the searched control, in a tooltip window.
BOOL CALLBACK FindTooltipText(HWND window, LPARAM searched)
{
    auto& search = *reinterpret_cast<TooltipSearch*>(searched);
    if (ClassOf(window) != "tooltips_class32")
        return TRUE;
    const auto tools = static_cast<UINT>(SendMessageW(window, TTM_GETTOOLCOUNT, 0, 0));
    for (UINT i = 0; i < tools; ++i) {
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        if (!SendMessageW(window, TTM_ENUMTOOLSW, i, reinterpret_cast<LPARAM>(&tool)) ||
            tool.uId != reinterpret_cast<UINT_PTR>(search.control))
            continue;
        std::wstring text(4096, L'\0');
        tool.lpszText = text.data();
        SendMessageW(window, TTM_GETTEXTW, text.size(), reinterpret_cast<LPARAM>(&tool));
        text.resize(std::wcslen(text.c_str()));
        search.text = Win32Ui::Utf8(text);
        return FALSE;
    }
    return TRUE;
}

// The text of the tooltip tool that a tooltip of this thread holds for `control`, if any.
std::optional<std::string> TooltipTextOf(HWND control)
{
    TooltipSearch search{control, std::nullopt};
    EnumThreadWindows(GetCurrentThreadId(), FindTooltipText, reinterpret_cast<LPARAM>(&search));
    return search.text;
}

// A split's size report whose notes name a file too long for the window: the label stays above
// Join and inside the right margin, each note on one line shortened with "…", and the whole text
// in the label's tooltip; a report that fits has no tooltip text.
TEST(Win32StatusLabel, KeepsItsNotesAboveJoinAndTheWholeTextInItsTooltip)
{
    Win32Ui::Win32Backend backend;
    std::unique_ptr<Toolkit::Window> window = backend.CreateWindow(frmSplitJoinLayout::Window());
    window->AddButton(frmSplitJoinLayout::cmdSplit());
    window->AddButton(frmSplitJoinLayout::cmdJoin());
    Toolkit::Label& label = window->AddLabel(frmSplitJoinLayout::Label1());
    label.SetVisible(true);
    const HWND handle = Control(*window, "Label1");
    const Rect join = PlaceInParent(Control(*window, "cmdJoin"));

    const std::string name = "quarterly report: first draft? with a name longer than the window is wide.doc";
    const std::vector<ReportNote> notes = ModKestrovane::DisketteNotes(name, 1457643);
    ASSERT_EQ(notes.size(), 3u);
    label.SetSizeReport(ModKestrovane::SizeReport(1457643), notes);
    const Rect place = PlaceInParent(handle);
    EXPECT_LT(place.top + place.height, join.top);
    EXPECT_LE(place.left + place.width, 391 - 8);
    std::vector<std::string> lines;
    const std::string shown = TextOf(handle);
    for (std::size_t from = 0;;) {
        const std::size_t end = shown.find("\r\n", from);
        lines.push_back(shown.substr(from, end == std::string::npos ? std::string::npos : end - from));
        if (end == std::string::npos)
            break;
        from = end + 2;
    }
    ASSERT_GE(lines.size(), 3u);
    for (std::size_t i = lines.size() - 3; i < lines.size(); ++i)
        EXPECT_NE(lines[i].find("\u2026"), std::string::npos) << lines[i];
    EXPECT_EQ(TooltipTextOf(handle), label.Text());

    label.SetSizeReport(ModKestrovane::SizeReport(3000000), {});
    EXPECT_EQ(TooltipTextOf(handle).value_or(""), "");
    EXPECT_EQ(TextOf(handle).find("\u2026"), std::string::npos);
}

// The pixels of a rectangle of a window's client area, row by row.
std::vector<COLORREF> PixelsOf(HWND window, const RECT& area)
{
    const ClientPixels shown(window);
    std::vector<COLORREF> pixels;
    for (LONG y = area.top; y < area.bottom; ++y)
        for (LONG x = area.left; x < area.right; ++x)
            pixels.push_back(shown.At(x, y));
    return pixels;
}

// After every change of its size the status label shows its text as a full repaint draws it,
// never the lines laid out for its size before ("Split c" after a cancelled split, "Join File"
// after a failed join): shrinking, growing, and from one line to three and back.
TEST(Win32StatusLabel, IsDrawnWholeAfterEveryChangeOfSize)
{
    Win32Ui::Win32Backend backend;
    std::unique_ptr<Toolkit::Window> window = backend.CreateWindow(frmSplitJoinLayout::Window());
    Toolkit::Label& label = window->AddLabel(frmSplitJoinLayout::Label1());
    window->Show();
    label.SetVisible(true);
    const HWND form = Handle(*window);
    const HWND handle = Control(*window, "Label1");
    const std::string report = "The length of the selcted file is 3000000 bytes\r\n This will require 2.06 Disks";
    const struct {
        const char* name;
        std::string before;
        std::string after;
    } changes[] = {
        {"shrinks to a cancelled split", report, "Split cancelled: nothing was written"},
        {"grows from a failed join", "Join Files Failed", report},
        {"grows on one line", "Join Files Failed", "The Files have been successfully joined"},
        {"shrinks on one line", "The Files have been successfully joined", "Join Files Failed"},
    };
    for (const auto& change : changes) {
        label.SetText(change.before);
        UpdateWindow(form);
        backend.ProcessQueuedMessages();
        const Rect before = PlaceInParent(handle);
        label.SetText(change.after);
        UpdateWindow(form);
        backend.ProcessQueuedMessages();
        const Rect after = PlaceInParent(handle);
        ASSERT_NE(before, after) << change.name;
        // Both places, so that what the label left behind counts too.
        const RECT area{std::min(before.left, after.left), std::min(before.top, after.top),
                        std::max(before.left + before.width, after.left + after.width),
                        std::max(before.top + before.height, after.top + after.height)};
        const std::vector<COLORREF> shown = PixelsOf(form, area);
        RedrawWindow(form, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        EXPECT_TRUE(shown == PixelsOf(form, area)) << change.name;
    }
}

// At another resolution the same twips give other pixels, and the fonts grow with them: the
// program is DPI-aware, so nothing is stretched. Runs at 96 dots per inch with the other tests,
// and once more in a Wine prefix set to 144.
TEST(Win32ScreenResolution, TurnsTwipsIntoPixels)
{
    TempDesktop desktop;
    Win32Ui::Win32Backend backend;
    Forms forms(backend);
    forms.ShowSplitJoin();
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    // The prefix of the second run is set to 144: that run must not pass at another resolution.
    if (const char* expectedDpi = std::getenv("KESTROVANE_EXPECTED_DPI")) {
        ASSERT_EQ(dpi, std::atoi(expectedDpi));
    }
    struct Expected {
        int dpi;
        Rect client;
        Rect split;
        LONG exitFontHeight;  // 8.25 points
    };
    const Expected table[] = {
        {96, Rect{139, 151, 391, 274}, Rect{40, 216, 105, 33}, -11},
        {144, Rect{209, 227, 587, 411}, Rect{60, 324, 158, 50}, -17},
    };
    Toolkit::Window& window = forms.SplitJoin().Window();
    for (const Expected& expected : table) {
        if (expected.dpi != dpi)
            continue;
        POINT origin{0, 0};
        ClientToScreen(Handle(window), &origin);
        RECT client{};
        GetClientRect(Handle(window), &client);
        EXPECT_EQ((Rect{origin.x, origin.y, client.right, client.bottom}), expected.client);
        EXPECT_EQ(PlaceInParent(Control(window, "cmdSplit")), expected.split);
        EXPECT_EQ(FontOf(Control(window, "lblExit")).lfHeight, expected.exitFontHeight);
        return;
    }
    GTEST_SKIP() << "no expectations for " << dpi << " dpi";
}

// Under an ANSI code page that cannot show them (1252, as Windows 2000 to 10 1809 have it in the
// West; the test program carries the window program's manifest, which asks for no other), names
// reach the boxes, the labels and the open-file dialog whole, and the dialog gives the chosen
// one back as it is: never the closest name the code page can show ("Omega.doc" beside it).
TEST_F(Win32MainWindow, NamesTheCodePageCannotShowAreShownAndChosenWhole)
{
    ASSERT_EQ(GetACP(), 1252u) << "the test needs an ANSI code page without these letters";
    const std::string name = "\u03A9mega.doc";
    std::string folder = desktop.Desktop();
    std::replace(folder.begin(), folder.end(), '/', '\\');
    const std::string chosen = folder + "\\" + name;
    // Beside it a name an 8-bit call might take instead.
    for (const std::string& file : {chosen, folder + "\\Omega.doc"})
        std::ofstream(std::filesystem::path(std::u8string(file.begin(), file.end()))) << "x";
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(std::u8string(chosen.begin(), chosen.end()))));
    constexpr int FileNameBox = 0x47C;  // cmb13: the explorer dialog's file name
    BoxContent box;
    const BoxAnswerer answerer({[&](HWND shown) {
                                    box = ContentOf(shown);
                                    PostClick(shown, IDOK);
                                },
                                [&](HWND dialog) {
                                    SetDlgItemTextW(dialog, FileNameBox, Win32Ui::Wide(chosen).c_str());
                                    PostClick(dialog, IDOK);
                                }});
    backend.MsgBox("Split " + name + "?", MsgBoxStyle::OkOnly, name);
    EXPECT_EQ(backend.ChooseFileToOpen({folder, {{"All Files *.*", {"*"}}}}), chosen);
    ASSERT_EQ(answerer.Answered(), 2);
    EXPECT_EQ(box.title, name);
    EXPECT_EQ(box.text, "Split " + name + "?");

    std::unique_ptr<Toolkit::Window> other = backend.CreateWindow(frmSplitJoinLayout::Window());
    Toolkit::Label& label = other->AddLabel(frmSplitJoinLayout::Label1());
    label.SetText(name);
    EXPECT_EQ(TextOf(Control(*other, "Label1")), name);
    EXPECT_EQ(label.Text(), name);
}

}  // namespace

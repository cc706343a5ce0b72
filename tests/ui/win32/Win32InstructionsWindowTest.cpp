// The instructions window on the Win32 backend, in this process under Wine: its settings in
// pixels, the locked box of several lines with the whole text, OK and its access key.
#include <gtest/gtest.h>

#include <algorithm>

#include "Colour.h"
#include "Forms.h"
#include "TempDesktop.h"
#include "Win32Backend.h"
#include "Win32TestSupport.h"
#include "clsMessage.h"
#include "frmInstructions.h"
#include "frmSplitJoin.h"

namespace {

using namespace Win32TestSupport;

// The contrast of two colours as the web's accessibility guidelines measure it.
double Contrast(COLORREF first, COLORREF second)
{
    const auto rgb = [](COLORREF colour) { return Toolkit::Colour::Rgb(GetRValue(colour), GetGValue(colour), GetBValue(colour)); };
    return Toolkit::ContrastRatio(rgb(first), rgb(second));
}

class Win32InstructionsWindow : public testing::Test {
protected:
    Win32InstructionsWindow()
    {
        forms.ShowSplitJoin();
        main = Handle(forms.SplitJoin().Window());
        Open();
    }

    // A click on the Instructions label.
    void Open()
    {
        const HWND label = Control(forms.SplitJoin().Window(), "lblInstructions");
        SendMessageA(label, WM_LBUTTONDOWN, MK_LBUTTON, 0);
        SendMessageA(label, WM_LBUTTONUP, 0, 0);
        backend.ProcessQueuedMessages();
        window = forms.Instructions() == nullptr ? nullptr : Handle(forms.Instructions()->Window());
    }

    HWND Child(const char* name) { return Control(forms.Instructions()->Window(), name); }

    TempDesktop desktop;
    Win32Ui::Win32Backend backend;
    Forms forms{backend};
    HWND main = nullptr;
    HWND window = nullptr;
};

TEST_F(Win32InstructionsWindow, HasItsCaptionAndNoControlBox)
{
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(TextOf(window), "Instructions for ZELDORAN FILE SPLITER ");
    EXPECT_EQ(TextOf(window).size(), 39u);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(origin.x, 44);
    EXPECT_EQ(origin.y, 75);
    EXPECT_EQ(client.right, 564);
    EXPECT_EQ(client.bottom, 320);
    const LONG style = StyleOf(window);
    EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
    EXPECT_FALSE(style & (WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_FALSE(IsWindowVisible(main));
    // Without a close box there is no close handler: a close request is refused.
    SendMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_FALSE(backend.Ended());
}

// The window sets no icon of its own: its class carries the program's, which Wine hands the
// desktop for the title bar and the task bar instead of its own.
TEST_F(Win32InstructionsWindow, ShowsTheProgramsIcon)
{
    ASSERT_NE(window, nullptr);
    EXPECT_NE(backend.ClassIcon(false), nullptr);
    EXPECT_EQ(reinterpret_cast<HICON>(GetClassLongPtrA(window, GCLP_HICON)), backend.ClassIcon(false));
    EXPECT_EQ(reinterpret_cast<HICON>(GetClassLongPtrA(window, GCLP_HICONSM)), backend.ClassIcon(true));
}

TEST_F(Win32InstructionsWindow, ShowsTheWholeTextLockedAndUnwrapped)
{
    const HWND text1 = Child("Text1");
    ASSERT_NE(text1, nullptr);
    EXPECT_EQ(ClassOf(text1), "Edit");
    EXPECT_EQ(PlaceInParent(text1), (Rect{48, 24, 473, 233}));
    const LONG style = StyleOf(text1);
    for (const LONG flag : {ES_MULTILINE, ES_READONLY, ES_AUTOHSCROLL, WS_HSCROLL, WS_VSCROLL, WS_TABSTOP})
        EXPECT_TRUE(style & flag) << std::hex << flag;
    const std::string fullText = clsMessage().msgInstructions;
    EXPECT_EQ(TextOf(text1), fullText);
    EXPECT_EQ(SendMessageA(text1, EM_GETLINECOUNT, 0, 0), 24);
    // System colour 2 where it reads on the box's white, otherwise black or white, whichever
    // reads better (Wine's is about 3:1).
    const COLORREF drawn = ColoursOf(text1).text;
    const COLORREF systemColour = GetSysColor(COLOR_ACTIVECAPTION);
    const COLORREF back = GetSysColor(COLOR_WINDOW);
    EXPECT_GE(Contrast(drawn, back), 4.5);
    if (Contrast(systemColour, back) >= 4.5)
        EXPECT_EQ(drawn, systemColour);
    else
        EXPECT_TRUE(drawn == RGB(0, 0, 0) || drawn == RGB(255, 255, 255)) << std::hex << drawn;
    // The horizontal scroll bar reaches the end of the longest line.
    int widest = 0;
    HDC dc = GetDC(text1);
    const HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(text1, WM_GETFONT, 0, 0)));
    for (std::size_t start = 0; start < fullText.size();) {
        const std::size_t end = std::min(fullText.find("\r\n", start), fullText.size());
        SIZE line{};
        GetTextExtentPoint32A(dc, fullText.c_str() + start, static_cast<int>(end - start), &line);
        widest = std::max(widest, static_cast<int>(line.cx));
        start = end + 2;
    }
    SelectObject(dc, previous);
    ReleaseDC(text1, dc);
    SCROLLINFO horizontal{};
    horizontal.cbSize = sizeof horizontal;
    horizontal.fMask = SIF_RANGE;
    ASSERT_TRUE(GetScrollInfo(text1, SB_HORZ, &horizontal));
    EXPECT_GE(horizontal.nMax - horizontal.nMin + 1, widest);

    SetFocus(text1);
    for (const char typed : std::string("typed"))
        PostMessageA(text1, WM_CHAR, static_cast<WPARAM>(typed), 1);
    PostMessageA(text1, WM_KEYDOWN, VK_BACK, 1);
    PostMessageA(text1, WM_KEYDOWN, VK_DELETE, 1);
    backend.ProcessQueuedMessages();
    EXPECT_EQ(TextOf(text1), fullText);
}

TEST_F(Win32InstructionsWindow, HasItsOkButton)
{
    const HWND ok = Child("cmdOK");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(PlaceInParent(ok), (Rect{488, 272, 41, 33}));
    EXPECT_EQ(TextOf(ok), "&OK");
    EXPECT_EQ(StyleOf(ok) & BS_TYPEMASK, BS_PUSHBUTTON);
    const LOGFONTA font = FontOf(ok);
    EXPECT_TRUE(NamedOrSimilarFace(font.lfFaceName, "MS Sans Serif")) << font.lfFaceName;
    EXPECT_EQ(DrawnFace(ok), font.lfFaceName);
    EXPECT_EQ(font.lfHeight, -11);
    EXPECT_EQ(font.lfWeight, FW_BOLD);
    // The box has the focus first; Tab goes on to OK.
    EXPECT_EQ(GetFocus(), Child("Text1"));
    PostKey(WM_KEYDOWN, VK_TAB);
    backend.ProcessQueuedMessages();
    EXPECT_EQ(GetFocus(), ok);
}

TEST_F(Win32InstructionsWindow, OkAndAltOBringBackTheMainWindowAndDestroyThisOne)
{
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Alt+O" : "click");
        ASSERT_NE(window, nullptr);
        const HWND closing = window;
        if (byKey)
            PostKey(WM_SYSCHAR, 'o');
        else
            SendMessageA(Child("cmdOK"), BM_CLICK, 0, 0);
        backend.ProcessQueuedMessages();  // the window goes once the click is over
        EXPECT_TRUE(IsWindowVisible(main));
        EXPECT_FALSE(IsWindow(closing));
        EXPECT_EQ(forms.Instructions(), nullptr);

        Open();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(SendMessageA(Child("Text1"), EM_GETLINECOUNT, 0, 0), 24);
    }
}

}  // namespace

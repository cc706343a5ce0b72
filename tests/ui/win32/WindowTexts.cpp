// window-texts.exe TITLE: prints the text of each child window of the top-level window with
// that title, one a line, as the system gives it to any program (WM_GETTEXT); for the tests of
// the real kestrovane.exe, which read its status label from outside. Exit status 1 when no such
// window is shown.
#include <cstdio>
#include <string>

#include "Win32Api.h"

namespace {

BOOL CALLBACK PrintText(HWND child, LPARAM)
{
    char text[1024] = {};
    GetWindowTextA(child, text, static_cast<int>(sizeof text));
    std::printf("%s\n", text);
    return TRUE;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: window-texts TITLE\n");
        return 2;
    }
    const HWND window = FindWindowA(nullptr, argv[1]);
    if (window == nullptr)
        return 1;
    EnumChildWindows(window, PrintText, 0);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

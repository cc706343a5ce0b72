// kestrovane-test-holder SHARING PATH: opens PATH for reading, letting others read it
// (SHARING "reads") or nothing at all (share mode 0, SHARING "none"), says "y" (held) or "n"
// (refused) on standard output, and holds it until standard input ends.
#include <windows.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc != 3 || (std::strcmp(argv[1], "reads") != 0 && std::strcmp(argv[1], "none") != 0))
        return 2;
    const DWORD shareMode = std::strcmp(argv[1], "reads") == 0 ? FILE_SHARE_READ : 0;
    const HANDLE file = CreateFileA(argv[2], GENERIC_READ, shareMode, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    std::fputc(file != INVALID_HANDLE_VALUE ? 'y' : 'n', stdout);
    std::fflush(stdout);
    char ignored[64];
    DWORD got = 0;
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    while (ReadFile(input, ignored, sizeof ignored, &got, nullptr) != 0 && got > 0) {
    }
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    return 0;
}

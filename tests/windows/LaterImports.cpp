// A program made to break each rule that CheckImportsForXp.cmake holds the programs to, so that
// a test can show the check refusing each: a DLL that Windows XP lacks (bcrypt.dll), a call of
// Windows Vista (GetTickCount64), a function of Vista's msvcrt.dll (strcpy_s), and, through its
// link options, a PE header that asks for Windows Vista. It is built, never run.
#undef _WIN32_WINNT
#define _WIN32_WINNT 0x0600
#undef WINVER
#define WINVER 0x0600
#undef NTDDI_VERSION
#define NTDDI_VERSION 0x06000000

#include <windows.h>

#include <bcrypt.h>

#include <string.h>

int main(int argc, char**)
{
    char text[8];
    strcpy_s(text, sizeof text, "x");
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    const NTSTATUS opened = BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0);
    return static_cast<int>(GetTickCount64() % 2) + text[0] + argc + static_cast<int>(opened);
}

// A program made to break each rule that CheckImports.cmake holds the programs to, so that a test
// can show the check refusing each: calls of Windows Vista that the mingw-w64 headers declare for
// any system (GetThreadId, RegGetValueA, SetThreadStackGuarantee, GetCurrentProcessorNumber,
// GetTickCount64), a DLL that Windows 2000 lacks (bcrypt.dll), a function of Vista's msvcrt.dll
// (strcpy_s), one of Windows XP's (_aligned_malloc, which Windows 2000's lacks), and, through
// its link options, a PE header that asks for Windows Vista. It is built, never run.
#undef _WIN32_WINNT
#define _WIN32_WINNT 0x0600
#undef WINVER
#define WINVER 0x0600
#undef NTDDI_VERSION
#define NTDDI_VERSION 0x06000000

#include <windows.h>

#include <bcrypt.h>
#include <malloc.h>

#include <string.h>

int main(int argc, char**)
{
    char text[8];
    strcpy_s(text, sizeof text, "x");
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    const NTSTATUS opened = BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0);
    DWORD value = 0;
    DWORD size = sizeof value;
    const LSTATUS read = RegGetValueA(HKEY_CURRENT_USER, "Software", "x", RRF_RT_REG_DWORD, nullptr, &value, &size);
    ULONG stack = 0;
    void* aligned = _aligned_malloc(64, 64);
    _aligned_free(aligned);
    return static_cast<int>(GetTickCount64() % 2) + text[0] + argc + static_cast<int>(opened) + static_cast<int>(read)
           + static_cast<int>(GetThreadId(GetCurrentThread()) + GetCurrentProcessorNumber())
           + SetThreadStackGuarantee(&stack);
}

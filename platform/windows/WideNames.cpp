/*
 * Converts names between UTF-8 and UTF-16 in steps: the bare conversion, the path form that adds a
 * length limit, and a throwing form of each that turns false into RunTimeError.
 */
#include "WideNames.h"

#include "FileLayer.h"

#include <windows.h>

#include "SystemError.h"
#include "Utf16.h"

namespace FileLayer::Windows {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide characters are UTF-16 units");

bool WideFromUtf8(std::string_view text, std::wstring& wide)
{
    std::u16string units;
    if (!Utf16FromUtf8(text, units)) {
        // Emptied, so that an earlier name in the caller's string cannot pass for this one.
        wide.clear();
        ::SetLastError(ERROR_NO_UNICODE_TRANSLATION);
        return false;
    }
    wide.assign(units.begin(), units.end());
    return true;
}

std::wstring WideOrThrow(std::string_view operation, std::string_view text)
{
    std::wstring wide;
    if (!WideFromUtf8(text, wide))
        throw RunTimeError(operation, text, "the name is not in UTF-8", ERROR_NO_UNICODE_TRANSLATION);
    return wide;
}

bool SystemPathFor(std::string_view path, std::wstring& wide)
{
    if (!WideFromUtf8(path, wide))
        return false;
    // MAX_PATH is 260 and counts the closing null, which size() leaves out: 259 units pass, 260
    // are refused.
    if (wide.size() >= MAX_PATH) {
        wide.clear();
        ::SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return false;
    }
    return true;
}

std::wstring SystemPathOrThrow(std::string_view operation, std::string_view path)
{
    std::wstring wide;
    if (!SystemPathFor(path, wide)) {
        // Taken first, before building the message can change it.
        const ::DWORD error = ::GetLastError();
        throw RunTimeError(operation, path, error == ERROR_NO_UNICODE_TRANSLATION ? "the name is not in UTF-8"
                                                                                  : SystemErrorText(error), error);
    }
    return wide;
}

std::string Utf8FromWide(std::wstring_view wide)
{
    return Utf8FromUtf16(std::u16string(wide.begin(), wide.end()));
}

}  // namespace FileLayer::Windows

// A text of the system's ANSI code page in UTF-8, through the system's own table (CP_ACP): every
// byte of a single-byte code page is a character; a byte that starts no character of a
// multi-byte one becomes what the system makes of it (U+FFFD or its default character).
#include "FileLayer.h"

#include <windows.h>

#include <climits>

#include "WideNames.h"

namespace FileLayer {

std::string Utf8FromAnsiCodePage(std::string_view text)
{
    if (text.empty() || text.size() > static_cast<std::size_t>(INT_MAX))
        return std::string(text);
    const int length = static_cast<int>(text.size());
    const int units = ::MultiByteToWideChar(CP_ACP, 0, text.data(), length, nullptr, 0);
    if (units <= 0)
        return std::string(text);
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, text.data(), length, wide.data(), units);
    return Windows::Utf8FromWide(wide);
}

}  // namespace FileLayer

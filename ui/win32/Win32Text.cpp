/*
 * Converts text between UTF-8 and the system's UTF-16 through FileLayer; Wide falls back to a
 * piecewise conversion when the text as a whole is refused.
 */
#include "Win32Text.h"

#include "Utf16.h"

namespace Win32Ui {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide characters are UTF-16 units");

std::wstring Wide(std::string_view text)
{
    std::u16string units;
    if (!FileLayer::Utf16FromUtf8(text, units)) {
        // Shown, not named: a character at a time, and U+FFFD for each byte that starts none.
        units.clear();
        std::u16string one;
        // Takes the shortest run of one to four bytes that converts, else replaces one byte and
        // moves on by one. The cut-off sequence E2 82 gives two U+FFFD, and an "A" after it still
        // shows.
        for (std::size_t at = 0; at < text.size();) {
            std::size_t length = 1;
            while (length <= 4 && at + length <= text.size() && !FileLayer::Utf16FromUtf8(text.substr(at, length), one))
                ++length;
            if (length > 4 || at + length > text.size()) {
                units += u'\uFFFD';
                ++at;
            } else {
                units += one;
                at += length;
            }
        }
    }
    return std::wstring(units.begin(), units.end());
}

std::string Utf8(std::wstring_view text)
{
    return FileLayer::Utf8FromUtf16(std::u16string(text.begin(), text.end()));
}

}  // namespace Win32Ui

#pragma once
// The program's names are UTF-8 inside; Windows holds them in UTF-16. These two carry a name
// across exactly, in both directions, on every system alike (the system's own conversion has
// changed its rules for malformed text from one Windows to the next).
//
// A Windows name may hold a surrogate without its partner, which no UTF-8 text can: such a unit
// is written as the three bytes its code point would take (0xED 0xA0..0xBF ...), the form
// known as WTF-8, so that such a name too comes back as it was. No other form is taken back:
// overlong forms, code points above U+10FFFF, a surrogate pair written as two such units, stray
// or missing continuation bytes.

#include <string>
#include <string_view>

namespace FileLayer {

// False, with utf16 left empty, when utf8 is not such a text.
bool Utf16FromUtf8(std::string_view utf8, std::u16string& utf16);

std::string Utf8FromUtf16(std::u16string_view utf16);

// Whether text is UTF-8 (a lone surrogate's form counts as not).
bool IsUtf8(std::string_view text);

}  // namespace FileLayer

#include "Utf16.h"

#include <cstdint>

namespace FileLayer {

namespace {

constexpr char32_t NotAText = 0xFFFFFFFFu;

bool IsSurrogate(char32_t c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}

bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The code point that starts at text[at], and the bytes it takes; NotAText when none does.
// A surrogate is given as itself: the caller decides whether it may stand there.
char32_t Decode(std::string_view text, std::size_t at, std::size_t& length)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        length = 1;
        return lead;
    }
    // The lead byte tells the length and the smallest code point that needs it.
    char32_t point = 0;
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, point = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, point = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, point = lead & 0x07, least = 0x10000;
    } else {
        return NotAText;
    }
    if (text.size() - at < length)
        return NotAText;
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[at + i]);
        if (!IsContinuation(byte))
            return NotAText;
        point = (point << 6) | (byte & 0x3F);
    }
    return point < least || point > 0x10FFFF ? NotAText : point;
}

void Encode(char32_t point, std::string& text)
{
    if (point < 0x80) {
        text += static_cast<char>(point);
    } else if (point < 0x800) {
        text += static_cast<char>(0xC0 | (point >> 6));
        text += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        text += static_cast<char>(0xE0 | (point >> 12));
        text += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (point >> 18));
        text += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (point & 0x3F));
    }
}

// Walks the text; false at the first thing that is not UTF-8 or, unless allowed, at a surrogate.
// A high surrogate written alone may not be followed by a low one written alone: together they
// are a pair, which has a form of its own.
template <typename Take>
bool Walk(std::string_view text, bool surrogatesAllowed, Take take)
{
    bool afterHighSurrogate = false;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = 0;
        const char32_t point = Decode(text, at, length);
        if (point == NotAText)
            return false;
        if (IsSurrogate(point) && (!surrogatesAllowed || (afterHighSurrogate && point >= 0xDC00)))
            return false;
        afterHighSurrogate = point >= 0xD800 && point < 0xDC00;
        take(point);
        at += length;
    }
    return true;
}

}  // namespace

bool Utf16FromUtf8(std::string_view utf8, std::u16string& utf16)
{
    utf16.clear();
    utf16.reserve(utf8.size());
    const bool whole = Walk(utf8, true, [&utf16](char32_t point) {
        if (point < 0x10000) {
            utf16 += static_cast<char16_t>(point);
        } else {
            utf16 += static_cast<char16_t>(0xD800 + ((point - 0x10000) >> 10));
            utf16 += static_cast<char16_t>(0xDC00 + ((point - 0x10000) & 0x3FF));
        }
    });
    if (!whole)
        utf16.clear();
    return whole;
}

std::string Utf8FromUtf16(std::u16string_view utf16)
{
    std::string text;
    text.reserve(utf16.size());
    for (std::size_t at = 0; at < utf16.size(); ++at) {
        const char32_t unit = utf16[at];
        const bool pair = unit >= 0xD800 && unit < 0xDC00 && at + 1 < utf16.size() && utf16[at + 1] >= 0xDC00
                          && utf16[at + 1] <= 0xDFFF;
        if (pair) {
            Encode(0x10000 + ((unit - 0xD800) << 10) + (utf16[at + 1] - 0xDC00), text);
            ++at;
        } else {
            Encode(unit, text);  // a lone surrogate too, in its three bytes
        }
    }
    return text;
}

bool IsUtf8(std::string_view text)
{
    return Walk(text, false, [](char32_t) {});
}

}  // namespace FileLayer

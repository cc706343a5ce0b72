// Names carried between the program's UTF-8 and the UTF-16 of Windows: every name both ways
// exactly, a lone surrogate in its three bytes, and every other malformed text refused.
#include <gtest/gtest.h>

#include <string>

#include "Utf16.h"

namespace {

using FileLayer::IsUtf8;
using FileLayer::Utf16FromUtf8;
using FileLayer::Utf8FromUtf16;

TEST(Utf16, CarriesEveryKindOfCharacterBothWaysExactly)
{
    // The texts are counted strings because one case holds a NUL: its length of 10 bytes is 1 + 2
    // + 3 + 4, and its 5 units are 1 + 1 + 1 + 2, the last character taking a surrogate pair.
    const struct {
        const char* name;
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"ASCII", "report.doc Disk 1", u"report.doc Disk 1"},
        {"two bytes", "\xCE\xA9mega.doc", u"\u03A9mega.doc"},
        {"three bytes", "\xE2\x82\xAC \xEF\xBF\xBF", u"\u20AC \uFFFF"},
        {"four bytes, a surrogate pair", "\xF0\x9F\x92\xBE \xF4\x8F\xBF\xBF", u"\U0001F4BE \U0010FFFF"},
        {"the smallest of each length", std::string("\x00\xC2\x80\xE0\xA0\x80\xF0\x90\x80\x80", 10),
         std::u16string(u"\0\u0080\u0800\U00010000", 5)},
        {"a lone high surrogate", "a\xED\xA0\x80" "b", std::u16string{u'a', char16_t{0xD800}, u'b'}},
        {"a lone low surrogate at the end", "a\xED\xBF\xBF", std::u16string{u'a', char16_t{0xDFFF}}},
        {"a low surrogate before a high one", "\xED\xB0\x80\xED\xA0\x80", std::u16string{char16_t{0xDC00}, char16_t{0xD800}}},
        {"empty", "", u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::u16string units;
        EXPECT_TRUE(Utf16FromUtf8(c.utf8, units));
        EXPECT_EQ(units, c.utf16);
        // The way back starts from the expected units, not the converted ones, so a fault in one
        // direction cannot hide one in the other.
        EXPECT_EQ(Utf8FromUtf16(c.utf16), c.utf8);
    }
}

TEST(Utf16, RefusesEveryOtherMalformedText)
{
    // The two halves in the last case are D83D and DCBE, which together mean U+1F4BE. That
    // character already has the form F0 9F 92 BE, and taking both would give one name two
    // spellings.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"a byte of code page 1252", "caf\xE9.doc"},
        {"a stray continuation byte", "a\x80"},
        {"a sequence cut short", "\xE2\x82"},
        {"a sequence cut short by ASCII", "\xE2\x82x"},
        {"an overlong slash", "\xC0\xAF"},
        {"an overlong NUL", "\xC0\x80"},
        {"an overlong three bytes", "\xE0\x80\xAF"},
        {"an overlong four bytes", "\xF0\x80\x80\xAF"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80"},
        {"a five-byte lead", "\xF8\x88\x80\x80\x80"},
        {"0xFF", "\xFF"},
        {"a surrogate pair written as two halves", "\xED\xA0\xBD\xED\xB2\xBE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled beforehand, so the check for empty shows that a refusal clears the output.
        std::u16string units = u"left over";
        EXPECT_FALSE(Utf16FromUtf8(c.bytes, units));
        EXPECT_TRUE(units.empty());
        EXPECT_FALSE(IsUtf8(c.bytes));
    }
}

// IsUtf8 is the stricter test: Utf16FromUtf8 takes a lone surrogate's three bytes, IsUtf8 does
// not.
TEST(Utf16, TellsUtf8FromTheFormOfALoneSurrogate)
{
    EXPECT_TRUE(IsUtf8("\xCE\xA9mega.doc \xF0\x9F\x92\xBE"));
    EXPECT_TRUE(IsUtf8(""));
    EXPECT_FALSE(IsUtf8("a\xED\xA0\x80"));  // a Windows name, but no UTF-8 text
}

}  // namespace

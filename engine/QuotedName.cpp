/*
 * Turns names of unknown bytes into text for one line of a report. Both public functions walk the
 * name by ShownCharacterLength and leave the quoting to AppendQuoted, which escapes whatever has
 * no shown length. QuotedName quotes every name and shortens long ones, while NameInLine quotes
 * only when it must and never shortens.
 */
#include "QuotedName.h"

namespace ModKestrovane {

namespace {

bool Continues(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length of the UTF-8 character at text[at] that may be shown as it is; 0 for a byte to be
// escaped (a control, a C1 control, a byte that starts no valid character).
std::size_t ShownCharacterLength(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead >= 0x20 && lead < 0x7F)
        return 1;
    const std::size_t length = lead >= 0xF0 && lead < 0xF5 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
    if (length == 0 || at + length > text.size())
        return 0;
    // Keeps the lead byte's payload bits: for C3 A9 the length is 2, the mask 0x1F leaves 3, and
    // the next byte makes it (3 << 6) | 0x29, which is U+00E9.
    char32_t point = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if (!Continues(next))
            return 0;
        point = (point << 6) | (next & 0x3F);
    }
    const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (point < smallest[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF) || point < 0xA0)
        return 0;  // overlong, beyond Unicode, a surrogate, or a C1 control (U+0080 to U+009F)
    return length;
}

void AppendEscaped(std::string& quoted, unsigned char c)
{
    static constexpr char letters[] = "abtnvfr";  // \a is 7 ... \r is 13
    if (c == '"' || c == '\\') {
        quoted += '\\';
        quoted += static_cast<char>(c);
    } else if (c >= 7 && c <= 13) {
        quoted += '\\';
        quoted += letters[c - 7];
    } else {
        // Three digits even for small values, so a digit that follows in the name cannot be read
        // as part of the escape: 0xC2 becomes \302.
        quoted += '\\';
        quoted += static_cast<char>('0' + (c >> 6));
        quoted += static_cast<char>('0' + ((c >> 3) & 7));
        quoted += static_cast<char>('0' + (c & 7));
    }
}

void AppendQuoted(std::string& quoted, std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = ShownCharacterLength(text, at);
        if (length == 0 || text[at] == '"' || text[at] == '\\') {
            AppendEscaped(quoted, static_cast<unsigned char>(text[at]));
            // One byte only, since the byte after a bad one may start a character of its own.
            ++at;
        } else {
            quoted.append(text.substr(at, length));
            at += length;
        }
    }
}

}  // namespace

std::string QuotedName(std::string_view name)
{
    std::string quoted = "\"";
    if (name.size() <= LongestShownName) {
        AppendQuoted(quoted, name);
    } else {
        // Cut between characters, not inside one.
        std::size_t headEnd = ShownNameEnd;
        // The name is longer than LongestShownName here, so this index exists; a long run of
        // continuation bytes can shrink the head to nothing.
        while (headEnd > 0 && Continues(static_cast<unsigned char>(name[headEnd])))
            --headEnd;
        std::size_t tailStart = name.size() - ShownNameEnd;
        while (tailStart < name.size() && Continues(static_cast<unsigned char>(name[tailStart])))
            ++tailStart;
        AppendQuoted(quoted, name.substr(0, headEnd));
        quoted += "\u2026";
        AppendQuoted(quoted, name.substr(tailStart));
    }
    return quoted + "\"";
}

std::string NameInLine(std::string_view name)
{
    // A quote or a backslash has a length of 1 and does not bring on the quotes by itself, but
    // both are escaped once another byte does.
    for (std::size_t at = 0; at < name.size();) {
        const std::size_t length = ShownCharacterLength(name, at);
        if (length == 0) {
            std::string quoted = "\"";
            AppendQuoted(quoted, name);
            return quoted + "\"";
        }
        at += length;
    }
    return std::string(name);
}

}  // namespace ModKestrovane

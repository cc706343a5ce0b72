/*
 * Writes and reads back the names of temporary files, so that a later run can tell from a name
 * which process made it. The parser consumes one view from the front, and gives nothing at the
 * first part that does not fit.
 */
#include "TemporaryName.h"

namespace ModKestrovane {

namespace {

constexpr std::string_view Start = "~kv";
constexpr std::string_view End = ".tmp";

// Decimal digits without a leading zero, at most what a DWORD holds; consumed from text.
std::optional<std::uint32_t> TakeNumber(std::string_view& text)
{
    std::size_t digits = 0;
    std::uint64_t value = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
        value = value * 10 + static_cast<std::uint64_t>(text[digits] - '0');
        // Checked at each digit, so value cannot overflow: 4294967296 is refused at its tenth
        // digit, with text not yet moved on.
        if (++digits > 10 || value > 0xFFFFFFFFu)
            return std::nullopt;
    }
    // The count is tested first, as text may be empty; a lone "0" is refused too.
    if (digits == 0 || text[0] == '0')
        return std::nullopt;
    text.remove_prefix(digits);
    return static_cast<std::uint32_t>(value);
}

}  // namespace

// The kind is not checked here: one with a capital or a digit gives a name that ParseTemporaryName
// refuses.
std::string TemporaryNameText(const TemporaryName& name)
{
    return std::string(Start) + name.kind + "-" + std::to_string(name.processId) + "-" + std::to_string(name.serial)
           + std::string(End);
}

// Looser than the parser: "~kvjoin-x.tmp" fits it too, so RemoveLeftovers parses each name found.
std::string TemporaryNamePattern(const std::string& kind) { return std::string(Start) + kind + "-*" + std::string(End); }

std::optional<TemporaryName> ParseTemporaryName(std::string_view name)
{
    if (name.substr(0, Start.size()) != Start)
        return std::nullopt;
    name.remove_prefix(Start.size());
    TemporaryName parts;
    while (!name.empty() && name.front() >= 'a' && name.front() <= 'z') {
        parts.kind += name.front();
        name.remove_prefix(1);
    }
    if (parts.kind.empty() || name.substr(0, 1) != "-")
        return std::nullopt;
    name.remove_prefix(1);
    const std::optional<std::uint32_t> process = TakeNumber(name);
    if (!process || name.substr(0, 1) != "-")
        return std::nullopt;
    name.remove_prefix(1);
    const std::optional<std::uint32_t> serial = TakeNumber(name);
    // All that is left must be the ending, so "~kvjoin-4711-1.tmp.bak" is refused.
    if (!serial || name != End)
        return std::nullopt;
    parts.processId = *process;
    parts.serial = *serial;
    return parts;
}

}  // namespace ModKestrovane

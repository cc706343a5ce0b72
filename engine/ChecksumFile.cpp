#include "ChecksumFile.h"

#include <stdexcept>

#include "QuotedName.h"

namespace ModKestrovane {

namespace {

using FileLayer::Sha256Digest;

bool NeedsEscaping(const std::string& name)
{
    return name.find_first_of("\\\n\r") != std::string::npos;
}

std::string EscapedName(const std::string& name)
{
    std::string text;
    for (const char c : name) {
        switch (c) {
        case '\\': text += "\\\\"; break;
        case '\n': text += "\\n"; break;
        case '\r': text += "\\r"; break;
        default: text += c;
        }
    }
    return text;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// One line without its line end. Empty when it is in the format, else why not.
std::string ParseLine(std::string_view line, ChecksumEntry& entry)
{
    if (line.empty())
        return "an empty line";
    if (line.find('\0') != std::string_view::npos)
        return "the line holds a NUL byte";

    const bool escaped = line.front() == '\\';
    if (escaped)
        line.remove_prefix(1);

    std::size_t digits = 0;
    while (digits < line.size() && HexValue(line[digits]) >= 0)
        ++digits;
    if (digits != 2 * FileLayer::Sha256Length)
        return "the digest has " + std::to_string(digits) + " hexadecimal digits, not 64";
    for (std::size_t i = 0; i < FileLayer::Sha256Length; ++i) {
        const char high = line[2 * i];
        const char low = line[2 * i + 1];
        // sha256sum itself writes lower case; upper-case digits come from something else.
        if ((high >= 'A' && high <= 'F') || (low >= 'A' && low <= 'F'))
            return "the digest is not in lower case";
        entry.digest[i] = static_cast<unsigned char>(HexValue(high) * 16 + HexValue(low));
    }
    line.remove_prefix(digits);

    // Two spaces, or a space and sha256sum's binary-mode "*": the same bytes on every system
    // this program runs on. A single space, which sha256sum also takes, is refused.
    if (line.size() < 2 || line[0] != ' ' || (line[1] != ' ' && line[1] != '*'))
        return "the digest is not followed by two spaces (or by a space and \"*\")";
    line.remove_prefix(2);
    if (line.empty())
        return "no file name after the digest";

    entry.name.clear();
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '/')
            return "the name holds \"/\": a name here is a file's name alone, never a path";
        // A raw carriage return would be an old sha256sum's unescaped name, or a line end
        // mangled on the way: neither says which name was meant.
        if (c == '\r')
            return "the name holds a carriage return that is not escaped";
        if (c != '\\') {
            entry.name += c;
            continue;
        }
        // Without the leading "\" a backslash would be a Windows folder separator, or a name
        // that sha256sum would have escaped: either way not a name this file holds.
        if (!escaped)
            return "the name holds a backslash, but the line does not start with \"\\\"";
        if (++i == line.size())
            return "the name ends in a lone backslash";
        switch (line[i]) {
        case '\\': entry.name += '\\'; break;
        case 'n': entry.name += '\n'; break;
        case 'r': entry.name += '\r'; break;
        default:
            // The character as QuotedName shows it, after the backslash: "\t", "\\033".
            return "the name holds \"\\" + QuotedName(line.substr(i, 1)).substr(1) + ", which is not an escape of sha256sum ("
                   "\"\\\\\", \"\\n\" or \"\\r\")";
        }
    }
    return {};
}

}  // namespace

std::string ChecksumFileText(const std::vector<ChecksumEntry>& entries)
{
    std::string text;
    for (const ChecksumEntry& entry : entries) {
        if (entry.name.empty() || entry.name.find_first_of(std::string_view("/\0", 2)) != std::string::npos)
            throw std::invalid_argument("no checksum line can name " + QuotedName(entry.name));
        if (NeedsEscaping(entry.name))
            text += '\\';
        text += FileLayer::HexDigits(entry.digest);
        text += "  ";
        text += EscapedName(entry.name);
        text += '\n';
    }
    return text;
}

ParsedChecksumFile ParseChecksumFile(std::string_view text)
{
    ParsedChecksumFile result;
    if (text.empty()) {
        result.problem = "the file is empty";
        return result;
    }
    for (int lineNumber = 1; !text.empty(); ++lineNumber) {
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        const std::size_t end = text.find('\n');
        // sha256sum writes a line feed after every line: without one the file was cut short.
        if (end == std::string_view::npos) {
            result.problem = where + "no line feed at its end: the file may be cut short";
            result.entries.clear();
            return result;
        }
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        // A CR LF line end from a copy through Windows: this file never holds a raw carriage
        // return of its own (names have theirs escaped), so dropping it changes nothing.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);

        ChecksumEntry entry;
        const std::string problem = ParseLine(line, entry);
        if (!problem.empty()) {
            result.problem = where + problem;
            result.entries.clear();
            return result;
        }
        result.entries.push_back(std::move(entry));
    }
    return result;
}

std::vector<ChecksumEntry> SetChecksumEntries(const std::string& baseName, const std::vector<Sha256Digest>& pieceDigests,
                                              const Sha256Digest& wholeFileDigest)
{
    std::vector<ChecksumEntry> entries;
    entries.reserve(pieceDigests.size() + 1);
    const SetLayout set(baseName);
    for (std::size_t i = 0; i < pieceDigests.size(); ++i)
        entries.push_back({set.Piece(static_cast<std::int64_t>(i) + 1), pieceDigests[i]});
    entries.push_back({baseName, wholeFileDigest});
    return entries;
}

ListedSet SetFromChecksumEntries(const std::vector<ChecksumEntry>& entries, const std::string& baseName)
{
    ListedSet set;
    if (entries.empty()) {
        set.problem = "it lists nothing";
        return set;
    }
    const std::size_t pieceCount = entries.size() - 1;
    if (pieceCount == 0) {
        set.problem = "it lists no piece, only " + QuotedName(entries.front().name);
        return set;
    }
    if (pieceCount > static_cast<std::size_t>(MaxPieceNumber)) {
        set.problem = "it lists " + std::to_string(pieceCount) + " pieces; a set has at most " +
                      std::to_string(MaxPieceNumber);
        return set;
    }
    const SetLayout layout(baseName);
    for (std::size_t i = 0; i < pieceCount; ++i) {
        const std::string expected = layout.Piece(static_cast<std::int64_t>(i) + 1);
        if (entries[i].name != expected) {
            set.problem = "line " + std::to_string(i + 1) + " names " + QuotedName(entries[i].name) + " where " +
                          QuotedName(expected) + " belongs";
            set.pieceDigests.clear();
            return set;
        }
        set.pieceDigests.push_back(entries[i].digest);
    }
    if (entries.back().name != baseName) {
        set.problem = "the last line, " + std::to_string(entries.size()) + ", names " + QuotedName(entries.back().name) +
                      " where the whole file " + QuotedName(baseName) + " belongs";
        set.pieceDigests.clear();
        return set;
    }
    set.wholeFileDigest = entries.back().digest;
    return set;
}

}  // namespace ModKestrovane

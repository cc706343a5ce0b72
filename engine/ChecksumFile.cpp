#include "ChecksumFile.h"

#include <optional>
#include <stdexcept>

#include "QuotedName.h"
#include "RecoveryCode.h"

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
// The 64 lower-case hexadecimal digits at the start of the line into digest; the line then
// starts after them. Empty when they are there, else what is wrong.
std::string ParseDigest(std::string_view& line, FileLayer::Sha256Digest& digest)
{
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
        digest[i] = static_cast<unsigned char>(HexValue(high) * 16 + HexValue(low));
    }
    line.remove_prefix(digits);
    return {};
}

// The name after the digest and its separator, sha256sum's escapes undone where the line is an
// escaped one. Empty when it is a file's name, else what is wrong.
std::string ParseName(std::string_view line, bool escaped, std::string& name)
{
    name.clear();
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '/')
            return "the name holds \"/\": a name here is a file's name alone, never a path";
        // A raw carriage return would be an old sha256sum's unescaped name, or a line end
        // mangled on the way: neither says which name was meant.
        if (c == '\r')
            return "the name holds a carriage return that is not escaped";
        if (c != '\\') {
            name += c;
            continue;
        }
        // Without the leading "\" a backslash would be a Windows folder separator, or a name
        // that sha256sum would have escaped: either way not a name this file holds.
        if (!escaped)
            return "the name holds a backslash, but the line does not start with \"\\\"";
        if (++i == line.size())
            return "the name ends in a lone backslash";
        switch (line[i]) {
        case '\\': name += '\\'; break;
        case 'n': name += '\n'; break;
        case 'r': name += '\r'; break;
        default:
            // The character as QuotedName shows it, after the backslash: "\t", "\\033".
            return "the name holds \"\\" + QuotedName(line.substr(i, 1)).substr(1) + ", which is not an escape of sha256sum ("
                   "\"\\\\\", \"\\n\" or \"\\r\")";
        }
    }
    return {};
}

std::string ParseLine(std::string_view line, ChecksumEntry& entry)
{
    if (line.empty())
        return "an empty line";
    if (line.find('\0') != std::string_view::npos)
        return "the line holds a NUL byte";

    const bool escaped = line.front() == '\\';
    if (escaped)
        line.remove_prefix(1);
    if (std::string problem = ParseDigest(line, entry.digest); !problem.empty())
        return problem;

    // Two spaces, or a space and sha256sum's binary-mode "*": the same bytes on every system
    // this program runs on. A single space, which sha256sum also takes, is refused.
    if (line.size() < 2 || line[0] != ' ' || (line[1] != ' ' && line[1] != '*'))
        return "the digest is not followed by two spaces (or by a space and \"*\")";
    line.remove_prefix(2);
    if (line.empty())
        return "no file name after the digest";
    return ParseName(line, escaped, entry.name);
}

// The line of one entry without its line end.
std::string EntryLine(const ChecksumEntry& entry)
{
    if (entry.line == ChecksumEntry::Line::Note) {
        if (entry.name.find_first_of("\n\r") != std::string::npos)
            throw std::invalid_argument("a note holds no line end: " + QuotedName(entry.name));
        return "# " + entry.name;
    }
    if (entry.name.empty() || entry.name.find_first_of(std::string_view("/\0", 2)) != std::string::npos)
        throw std::invalid_argument("no checksum line can name " + QuotedName(entry.name));
    std::string line = entry.line == ChecksumEntry::Line::Commented ? "# " : "";
    if (NeedsEscaping(entry.name))
        line += '\\';
    return line + FileLayer::HexDigits(entry.digest) + "  " + EscapedName(entry.name);
}

// A comment line, after its "#" and one space: an entry in a comment, or a note.
ChecksumEntry CommentEntry(std::string_view comment)
{
    if (!comment.empty() && comment.front() == ' ')
        comment.remove_prefix(1);
    ChecksumEntry entry;
    if (ParseLine(comment, entry).empty()) {
        entry.line = ChecksumEntry::Line::Commented;
        return entry;
    }
    return {std::string(comment), {}, ChecksumEntry::Line::Note};
}

// "1 piece", "2 pieces": what a note says.
std::string Counted(std::int64_t count, const std::string& what)
{
    return std::to_string(count) + " " + what + (count == 1 ? "" : "s");
}

// Reading a note: a number without a leading zero at the front of text, and a word after it.
std::int64_t TakeNumber(std::string_view& text)
{
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9')
        ++digits;
    if (digits == 0 || digits > 15 || text[0] == '0')
        return -1;
    std::int64_t value = 0;  // at most 15 digits: no overflow
    for (std::size_t i = 0; i < digits; ++i)
        value = value * 10 + (text[i] - '0');
    text.remove_prefix(digits);
    return value;
}

bool TakeWord(std::string_view& text, std::string_view word)
{
    if (text.substr(0, word.size()) != word)
        return false;
    text.remove_prefix(word.size());
    return true;
}

// "<count> <what>" or "<count> <what>s" after the count's number.
std::int64_t TakeCount(std::string_view& text, const std::string& what)
{
    const std::int64_t count = TakeNumber(text);
    if (count < 0 || !TakeWord(text, " " + what) || (count != 1 && !TakeWord(text, "s")))
        return -1;
    return count;
}

std::string LineNumber(std::size_t index)
{
    return std::to_string(index + 1);
}

}  // namespace

std::string RecoveryNote(const RecoveryShape& shape)
{
    const std::int64_t pieces = SetLayout::PieceCount(shape.fileLength);
    return std::to_string(shape.fileLength) + " bytes, " + Counted(pieces, "piece") + ", "
           + Counted(shape.recoveryPieces, "recovery piece")
           + ": a Reed-Solomon code over GF(2^8), polynomial x^8+x^4+x^3+x^2+1; at each offset, recovery piece j"
             " holds the sum over the pieces i of piece i's byte / ((n + j - 1) XOR (i - 1)), n the number of pieces,"
             " each piece padded with zero bytes to "
           + std::to_string(PieceCapacity);
}

RecoveryShape ShapeOfNote(std::string_view note)
{
    const std::int64_t length = TakeNumber(note);
    if (length < 1 || !TakeWord(note, " bytes, "))
        return {};
    const std::int64_t pieces = TakeCount(note, "piece");
    if (pieces != SetLayout::PieceCount(length) || !TakeWord(note, ", "))
        return {};
    const std::int64_t recoveryPieces = TakeCount(note, "recovery piece");
    if (recoveryPieces < 1 || (!note.empty() && note.front() != ':'))
        return {};
    return {recoveryPieces, length};
}

std::string ChecksumFileText(const std::vector<ChecksumEntry>& entries)
{
    std::string text;
    for (const ChecksumEntry& entry : entries)
        text += EntryLine(entry) + '\n';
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

        if (!line.empty() && line.front() == '#') {  // sha256sum skips it
            result.entries.push_back(CommentEntry(line.substr(1)));
            continue;
        }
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
                                              const Sha256Digest& wholeFileDigest, const RecoveryDigests& recovery)
{
    std::vector<ChecksumEntry> entries;
    entries.reserve(pieceDigests.size() + recovery.digests.size() + 2);
    const SetLayout set(baseName);
    if (recovery.shape.recoveryPieces > 0)
        entries.push_back({RecoveryNote(recovery.shape), {}, ChecksumEntry::Line::Note});
    for (std::size_t i = 0; i < pieceDigests.size(); ++i)
        entries.push_back({set.Piece(static_cast<std::int64_t>(i) + 1), pieceDigests[i]});
    for (std::size_t j = 0; j < recovery.digests.size(); ++j)
        entries.push_back({set.Recovery(static_cast<std::int64_t>(j) + 1, recovery.shape), recovery.digests[j]});
    entries.push_back({baseName, wholeFileDigest, ChecksumEntry::Line::Commented});
    return entries;
}

namespace {

// The lines sha256sum checks, the whole file's comment, and the note on the recovery pieces.
struct SortedLines {
    std::vector<std::size_t> checked;  // indexes into the entries
    std::optional<std::size_t> wholeFile;  // its comment's
    RecoveryShape noted;
};

SortedLines SortLines(const std::vector<ChecksumEntry>& entries, const std::string& baseName)
{
    SortedLines lines;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        switch (entries[i].line) {
        case ChecksumEntry::Line::Checked: lines.checked.push_back(i); break;
        case ChecksumEntry::Line::Commented:
            if (entries[i].name == baseName && !lines.wholeFile)
                lines.wholeFile = i;
            break;
        case ChecksumEntry::Line::Note:
            if (const RecoveryShape shape = ShapeOfNote(entries[i].name); shape.recoveryPieces > 0)
                lines.noted = shape;
            break;
        }
    }
    return lines;
}

// Pieces 1 to N from the first checked lines, as many as there are; a problem when there are
// none or too many. next: the first checked line after them.
std::string TakePieces(const std::vector<ChecksumEntry>& entries, const std::vector<std::size_t>& checked,
                       const std::string& baseName, std::size_t& next, ListedSet& set)
{
    const SetLayout layout(baseName);
    while (next < checked.size() && entries[checked[next]].name == layout.Piece(static_cast<std::int64_t>(next) + 1)) {
        set.pieceDigests.push_back(entries[checked[next]].digest);
        ++next;
    }
    if (set.pieceDigests.size() > static_cast<std::size_t>(MaxPieceNumber))
        return "it lists " + std::to_string(set.pieceDigests.size()) + " pieces; a set has at most "
               + std::to_string(MaxPieceNumber);
    return {};
}

// Recovery pieces 1 to K, all of one shape, from the checked lines after the pieces.
std::string TakeRecoveryPieces(const std::vector<ChecksumEntry>& entries, const std::vector<std::size_t>& checked,
                               const std::string& baseName, std::size_t next, ListedSet& set)
{
    const SetLayout layout(baseName);
    if (next < checked.size())
        set.recovery.shape = layout.Classify(entries[checked[next]].name).shape;
    for (std::int64_t number = 1; next < checked.size(); ++number, ++next) {
        const ChecksumEntry& entry = entries[checked[next]];
        const std::string expected = set.recovery.shape.recoveryPieces > 0 && number <= set.recovery.shape.recoveryPieces
                                         ? layout.Recovery(number, set.recovery.shape)
                                         : number == 1 ? layout.Piece(static_cast<std::int64_t>(set.pieceDigests.size()) + 1)
                                                       : "";
        if (entry.name != expected)
            return "line " + LineNumber(checked[next]) + " names " + QuotedName(entry.name)
                   + (expected.empty() ? " after the last recovery piece" : " where " + QuotedName(expected) + " belongs");
        set.recovery.digests.push_back(entry.digest);
    }
    const RecoveryShape& shape = set.recovery.shape;
    if (static_cast<std::int64_t>(set.recovery.digests.size()) != shape.recoveryPieces)
        return "it lists " + std::to_string(set.recovery.digests.size()) + " of the "
               + std::to_string(shape.recoveryPieces) + " recovery pieces their names count";
    if (shape.recoveryPieces > 0 && SetLayout::PieceCount(shape.fileLength) != static_cast<std::int64_t>(set.pieceDigests.size()))
        return "its recovery pieces are for a file of " + std::to_string(shape.fileLength) + " bytes, which makes "
               + std::to_string(SetLayout::PieceCount(shape.fileLength)) + " pieces, and it lists "
               + std::to_string(set.pieceDigests.size());
    if (shape.recoveryPieces > 0 && !CodeCovers(SetLayout::PieceCount(shape.fileLength), shape.recoveryPieces))
        return "no code covers " + std::to_string(set.pieceDigests.size()) + " pieces with "
               + std::to_string(shape.recoveryPieces) + " recovery pieces";
    return {};
}

// A set as sets were written before: the pieces, then the whole file's line, checked.
std::string TakeEarlierSet(const std::vector<ChecksumEntry>& entries, const std::vector<std::size_t>& checked,
                           const std::string& baseName, ListedSet& set)
{
    if (checked.empty())
        return "it lists nothing";
    if (checked.size() == 1)
        return "it lists no piece, only " + QuotedName(entries[checked.front()].name);
    const std::size_t pieceCount = checked.size() - 1;
    if (pieceCount > static_cast<std::size_t>(MaxPieceNumber))
        return "it lists " + std::to_string(pieceCount) + " pieces; a set has at most " + std::to_string(MaxPieceNumber);
    const SetLayout layout(baseName);
    for (std::size_t i = 0; i < pieceCount; ++i) {
        const std::string expected = layout.Piece(static_cast<std::int64_t>(i) + 1);
        if (entries[checked[i]].name != expected)
            return "line " + LineNumber(checked[i]) + " names " + QuotedName(entries[checked[i]].name) + " where "
                   + QuotedName(expected) + " belongs";
        set.pieceDigests.push_back(entries[checked[i]].digest);
    }
    const ChecksumEntry& last = entries[checked.back()];
    if (last.name != baseName)
        return "the last line, " + LineNumber(checked.back()) + ", names " + QuotedName(last.name)
               + " where the whole file " + QuotedName(baseName) + " belongs";
    set.wholeFileDigest = last.digest;
    return {};
}

std::string TakeSet(const std::vector<ChecksumEntry>& entries, const std::string& baseName, ListedSet& set)
{
    const SortedLines lines = SortLines(entries, baseName);
    if (!lines.wholeFile)
        return TakeEarlierSet(entries, lines.checked, baseName, set);
    if (lines.checked.empty() || *lines.wholeFile < lines.checked.back())
        return lines.checked.empty() ? "it lists no piece, only the whole file " + QuotedName(baseName)
                                     : "line " + LineNumber(lines.checked.back()) + " comes after the whole file's";
    set.wholeFileDigest = entries[*lines.wholeFile].digest;
    std::size_t next = 0;
    if (std::string problem = TakePieces(entries, lines.checked, baseName, next, set); !problem.empty())
        return problem;
    if (set.pieceDigests.empty())
        return "line " + LineNumber(lines.checked.front()) + " names " + QuotedName(entries[lines.checked.front()].name)
               + " where " + QuotedName(SetLayout(baseName).Piece(1)) + " belongs";
    if (std::string problem = TakeRecoveryPieces(entries, lines.checked, baseName, next, set); !problem.empty())
        return problem;
    if (lines.noted.recoveryPieces > 0 && lines.noted != set.recovery.shape)
        return "its note on the recovery pieces says " + RecoveryNote(lines.noted).substr(0, RecoveryNote(lines.noted).find(':'))
               + ", which its lines do not";
    return {};
}

}  // namespace

ListedSet SetFromChecksumEntries(const std::vector<ChecksumEntry>& entries, const std::string& baseName)
{
    ListedSet set;
    set.problem = TakeSet(entries, baseName, set);
    if (!set.problem.empty()) {
        set.pieceDigests.clear();
        set.recovery = {};
    }
    return set;
}

}  // namespace ModKestrovane

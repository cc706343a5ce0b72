#include "SetLayout.h"

#include <algorithm>
#include <utility>

#include "ModKestrovane.h"
#include "PathText.h"

namespace ModKestrovane {

namespace {

constexpr std::string_view PieceWord = " Disk ";
constexpr std::string_view RecoveryWord = " Recovery ";
constexpr std::string_view ChecksumEnding = ".sha256";

// The number after "<name><word>" in entryName, or -1 when entryName is not of that form.
std::int64_t NumberAfter(std::string_view entryName, std::string_view name, std::string_view word)
{
    if (entryName.size() <= name.size() + word.size()
        || !FileLayer::StartsWithIgnoringAsciiCase(entryName, name)
        || !FileLayer::StartsWithIgnoringAsciiCase(entryName.substr(name.size()), word))
        return -1;
    return PieceNumberOf(entryName.substr(name.size() + word.size()));
}

// The words after " Recovery " in a recovery piece's name: "<number> of <K> for <length> bytes".
constexpr std::string_view OfWord = " of ";
constexpr std::string_view ForWord = " for ";
constexpr std::string_view BytesWord = " bytes";

// A number in decimal without a leading zero, sign or space, capped at cap so that an absurd one
// is seen and refused, never wrapped; -1 when the text is no such number. The one grammar of the
// numbers a set's names hold.
std::int64_t DecimalCappedAt(std::string_view digits, std::int64_t cap)
{
    if (digits.empty() || digits[0] == '0')
        return -1;
    std::int64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return -1;
        value = std::min<std::int64_t>(value * 10 + (c - '0'), cap);
    }
    return value;
}

// A length as a recovery piece's name gives it, capped at LargestLengthNamed.
std::int64_t LengthOf(std::string_view digits) { return DecimalCappedAt(digits, LargestLengthNamed); }

// The text before the next word in text (from its start), and what follows the word; false
// when the word is not there. Words are told apart as a Windows folder does, A-Z and a-z alike.
bool TakeUntil(std::string_view& text, std::string_view word, std::string_view& before)
{
    for (std::size_t at = 0; at + word.size() <= text.size(); ++at)
        if (FileLayer::EqualsIgnoringAsciiCase(text.substr(at, word.size()), word)) {
            before = text.substr(0, at);
            text.remove_prefix(at + word.size());
            return true;
        }
    return false;
}

// What follows " Recovery " in a recovery piece's name, or a member of kind None.
SetMember RecoveryMemberOf(std::string_view words)
{
    std::string_view number, count;
    if (!TakeUntil(words, OfWord, number) || !TakeUntil(words, ForWord, count) || words.size() <= BytesWord.size()
        || !FileLayer::EqualsIgnoringAsciiCase(words.substr(words.size() - BytesWord.size()), BytesWord))
        return {};
    SetMember member{SetMember::Kind::Recovery, PieceNumberOf(number),
                     {PieceNumberOf(count), LengthOf(words.substr(0, words.size() - BytesWord.size()))}};
    if (member.number < 1 || member.shape.recoveryPieces < member.number || member.shape.fileLength < 1)
        return {};
    return member;
}

// Where the last word of that kind starts in entryName, A-Z and a-z the same; npos for none.
std::size_t LastWordAt(std::string_view entryName, std::string_view word)
{
    const auto lowered = [](std::string_view text) {
        std::string lower(text);
        std::transform(lower.begin(), lower.end(), lower.begin(), FileLayer::AsciiLower);
        return lower;
    };
    return lowered(entryName).rfind(lowered(word));
}

}  // namespace

std::int64_t PieceNumberOf(std::string_view digits) { return DecimalCappedAt(digits, MaxPieceNumber + 1); }

SetLayout::SetLayout(std::string basePath) : m_base(std::move(basePath)) {}

std::string SetLayout::Name() const { return FileNameFromPath(m_base); }

std::string SetLayout::Folder() const
{
    const std::size_t lastBackslash = m_base.rfind('\\');
    return lastBackslash == std::string::npos ? std::string() : m_base.substr(0, lastBackslash);
}

std::string SetLayout::Piece(std::int64_t number) const
{
    return m_base + std::string(PieceWord) + std::to_string(number);
}

std::string SetLayout::Checksum() const { return m_base + std::string(ChecksumEnding); }

std::string SetLayout::Recovery(std::int64_t number, const RecoveryShape& shape) const
{
    return m_base + std::string(RecoveryWord) + std::to_string(number) + std::string(OfWord)
           + std::to_string(shape.recoveryPieces) + std::string(ForWord) + std::to_string(shape.fileLength)
           + std::string(BytesWord);
}

std::string SetLayout::PiecePattern() const { return m_base + std::string(PieceWord) + "*"; }

std::string SetLayout::RecoveryPattern() const { return m_base + std::string(RecoveryWord) + "*"; }

SetLayout SetLayout::Moved(std::string_view name) const
{
    const std::string folder = Folder();
    return SetLayout(folder.empty() && m_base.find('\\') == std::string::npos ? std::string(name)
                                                                               : folder + "\\" + std::string(name));
}

SetMember SetLayout::Classify(std::string_view entryName) const
{
    const std::string name = Name();
    if (FileLayer::EqualsIgnoringAsciiCase(entryName, name))
        return {SetMember::Kind::Marker, 0};
    if (entryName.size() == name.size() + ChecksumEnding.size() && FileLayer::StartsWithIgnoringAsciiCase(entryName, name)
        && FileLayer::EqualsIgnoringAsciiCase(entryName.substr(name.size()), ChecksumEnding))
        return {SetMember::Kind::Checksum, 0};
    if (const std::int64_t piece = NumberAfter(entryName, name, PieceWord); piece > 0)
        return {SetMember::Kind::Piece, piece};
    if (entryName.size() > name.size() + RecoveryWord.size() && FileLayer::StartsWithIgnoringAsciiCase(entryName, name)
        && FileLayer::StartsWithIgnoringAsciiCase(entryName.substr(name.size()), RecoveryWord))
        return RecoveryMemberOf(entryName.substr(name.size() + RecoveryWord.size()));
    return {};
}

std::vector<SetOfName> SetLayout::SetsOf(std::string_view entryName)
{
    std::vector<SetOfName> sets{{std::string(entryName), {SetMember::Kind::Marker, 0}}};
    // A number holds no space: the last word is the only one a piece's number may follow, and
    // the last " Recovery " the only one a recovery piece's words may follow.
    if (const std::size_t at = LastWordAt(entryName, PieceWord); at != std::string_view::npos && at != 0)
        if (const std::int64_t number = PieceNumberOf(entryName.substr(at + PieceWord.size())); number > 0)
            sets.push_back({std::string(entryName.substr(0, at)), {SetMember::Kind::Piece, number}});
    if (const std::size_t at = LastWordAt(entryName, RecoveryWord); at != std::string_view::npos && at != 0)
        if (const SetMember member = RecoveryMemberOf(entryName.substr(at + RecoveryWord.size()));
            member.kind == SetMember::Kind::Recovery)
            sets.push_back({std::string(entryName.substr(0, at)), member});
    if (entryName.size() > ChecksumEnding.size()
        && FileLayer::EqualsIgnoringAsciiCase(entryName.substr(entryName.size() - ChecksumEnding.size()), ChecksumEnding))
        sets.push_back({std::string(entryName.substr(0, entryName.size() - ChecksumEnding.size())),
                        {SetMember::Kind::Checksum, 0}});
    return sets;
}

std::int64_t SetLayout::PieceCount(std::int64_t fileLength)
{
    return fileLength <= 0 ? 0 : (fileLength - 1) / PieceCapacity + 1;
}

std::int64_t SetLayout::PieceOffset(std::int64_t number) { return (number - 1) * PieceCapacity; }

std::int64_t SetLayout::PieceLength(std::int64_t fileLength, std::int64_t number)
{
    if (number < 1)
        return 0;
    return std::clamp<std::int64_t>(fileLength - PieceOffset(number), 0, PieceCapacity);
}

std::int64_t SetLayout::OnDisk(std::int64_t length, std::int64_t clusterBytes)
{
    const std::int64_t cluster = std::max<std::int64_t>(clusterBytes, 1);
    return (length + cluster - 1) / cluster * cluster;
}

}  // namespace ModKestrovane

// What a set needs on 1.44 MB diskettes: how many of them, and what the person copying it must
// know beyond the size report (a checksum file that needs a diskette of its own, a name that a
// diskette's file system refuses).
#include "ModKestrovane.h"

#include <algorithm>
#include <string_view>

#include "ChecksumFile.h"
#include "QuotedName.h"

namespace ModKestrovane {

namespace {

std::int64_t ClustersOf(std::int64_t length)
{
    return (length + DisketteClusterBytes - 1) / DisketteClusterBytes;
}

// The UTF-16 units a name takes on a FAT diskette; a byte that is not UTF-8 counts as one.
std::int64_t Utf16Length(const std::string& name)
{
    std::int64_t units = 0;
    for (std::size_t i = 0; i < name.size();) {
        const auto lead = static_cast<unsigned char>(name[i]);
        const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
        bool whole = i + length <= name.size();
        for (std::size_t k = 1; whole && k < length; ++k)
            whole = (static_cast<unsigned char>(name[i + k]) & 0xC0) == 0x80;
        if (!whole) {
            ++units;
            ++i;
            continue;
        }
        units += length == 4 ? 2 : 1;  // beyond the basic plane: a surrogate pair
        i += length;
    }
    return units;
}

std::string Hex(unsigned char c)
{
    const char* digits = "0123456789abcdef";
    return std::string("0x") + digits[c >> 4] + digits[c & 0xF];
}

}  // namespace

std::int64_t SetChecksumLength(const std::string& baseName, int pieceCount, const RecoveryShape& recovery)
{
    const std::vector<FileLayer::Sha256Digest> digests(static_cast<std::size_t>(pieceCount));
    const RecoveryDigests recoveryDigests{recovery, std::vector<FileLayer::Sha256Digest>(
                                                        static_cast<std::size_t>(recovery.recoveryPieces))};
    return static_cast<std::int64_t>(ChecksumFileText(SetChecksumEntries(baseName, digests, {}, recoveryDigests)).size());
}

bool ChecksumFitsBeside(std::int64_t lastPieceLength, std::int64_t checksumLength)
{
    return ClustersOf(lastPieceLength) + ClustersOf(checksumLength) <= DisketteDataBytes / DisketteClusterBytes;
}

std::int64_t DiskettesNeeded(const std::string& fileName, std::int64_t length, int recoveryPieces)
{
    const std::int64_t pieces = PiecesNeeded(length);
    if (pieces == 0)
        return 0;
    const std::int64_t lastPiece = SetLayout::PieceLength(length, pieces);
    const RecoveryShape recovery{recoveryPieces > 0 ? recoveryPieces : 0, recoveryPieces > 0 ? length : 0};
    return ChecksumFitsBeside(lastPiece, SetChecksumLength(fileName, static_cast<int>(pieces), recovery)) ? pieces
                                                                                                        : pieces + 1;
}

std::vector<std::string> FatNameProblems(const std::string& name)
{
    std::vector<std::string> problems;
    std::string charactersSeen;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        const bool refused = byte < 0x20 || std::string_view("\"*/:<>?\\|").find(c) != std::string_view::npos;
        if (!refused || charactersSeen.find(c) != std::string::npos)
            continue;
        charactersSeen += c;
        problems.push_back(byte < 0x20 ? "a FAT diskette cannot hold the control character " + Hex(byte) + " in a name"
                                       : std::string("a FAT diskette cannot hold '") + c + "' in a name");
    }
    if (!name.empty() && (name.back() == '.' || name.back() == ' '))
        problems.push_back(std::string("a FAT diskette cannot hold a name that ends in '") + name.back() + "'");
    if (const std::int64_t units = Utf16Length(name); units > 255)
        problems.push_back("a FAT diskette cannot hold a name of " + std::to_string(units) + " characters (255 at most)");
    return problems;
}

std::vector<ReportNote> DisketteNotes(const std::string& fileName, std::int64_t length, int recoveryPieces)
{
    std::vector<ReportNote> notes;
    const std::int64_t pieces = PiecesNeeded(length);
    if (pieces == 0)
        return notes;  // no piece, no set to carry
    const std::string checksumName = ChecksumFileName(fileName);
    if (DiskettesNeeded(fileName, length, recoveryPieces) > pieces)
        notes.push_back({ReportNote::Kind::Note, NameInLine(checksumName) + " needs one more diskette"});

    // Each problem once, on the first of the set's names that shows it: the characters on piece
    // 1, the length on the longest piece name (or recovery piece name, longer still), an ending
    // on the marker file.
    std::vector<std::string> names = {PieceName(fileName, 1), PieceName(fileName, static_cast<int>(pieces))};
    if (recoveryPieces > 0)
        names.push_back(SetLayout(fileName).Recovery(recoveryPieces, {recoveryPieces, length}));
    names.insert(names.end(), {checksumName, fileName});
    std::vector<std::string> seen;
    for (const std::string& name : names) {
        for (const std::string& problem : FatNameProblems(name)) {
            if (std::find(seen.begin(), seen.end(), problem) != seen.end())
                continue;
            seen.push_back(problem);
            notes.push_back({ReportNote::Kind::Warning, NameInLine(name) + ": " + problem});
        }
    }
    return notes;
}

}  // namespace ModKestrovane

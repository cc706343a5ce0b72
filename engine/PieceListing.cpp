#include "PieceListing.h"

#include <algorithm>
#include <string_view>

#include "FileLayer.h"
#include "FolderEntries.h"
#include "ModKestrovane.h"
#include "PathText.h"

namespace ModKestrovane {

using namespace FileLayer;

namespace {

// "12" gives 12; "", "012", "1a" or "+1" are no piece numbers (-1). Values past the numbering
// are capped at MaxPieceNumber + 1 so that they are seen and refused, never wrapped.
std::int64_t PieceNumberOf(std::string_view digits)
{
    if (digits.empty() || digits[0] == '0')
        return -1;
    std::int64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return -1;
        value = std::min<std::int64_t>(value * 10 + (c - '0'), MaxPieceNumber + 1);
    }
    return value;
}

}  // namespace

std::vector<FoundPiece> ListPieces(const std::string& basePath)
{
    const std::string prefix = FileNameFromPath(basePath) + " Disk ";
    std::vector<FoundPiece> pieces;
    FolderEntries listing(basePath + " Disk *");
    while (const WIN32_FIND_DATAA* entry = listing.Next()) {
        const std::string_view name = entry->cFileName;
        // The system matched the pattern by its own rules (ignoring case on Windows); a name
        // matched through another form of itself does not start with the prefix and is no piece.
        if (!StartsWithIgnoringAsciiCase(name, prefix))
            continue;
        const std::int64_t number = PieceNumberOf(name.substr(prefix.size()));
        if (number < 0)
            continue;
        FoundPiece piece;
        piece.number = number;
        piece.name = std::string(name);
        piece.ordinaryFile = (entry->dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
        piece.folder = (entry->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        piece.length = static_cast<std::int64_t>((static_cast<std::uint64_t>(entry->nFileSizeHigh) << 32)
                                                 | entry->nFileSizeLow);
        pieces.push_back(piece);
    }
    std::sort(pieces.begin(), pieces.end(), [](const FoundPiece& a, const FoundPiece& b) { return a.number < b.number; });
    return pieces;
}

int CompleteSetCount(const std::string& basePath, const std::vector<FoundPiece>& pieces)
{
    if (pieces.empty())  // piece 1 was seen a moment ago: the listing does not show what is there
        throw RunTimeError("JoinPieces", PieceName(basePath, 1), "not found in the listing of its folder");
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const int expected = static_cast<int>(i) + 1;
        if (pieces[i].number > MaxPieceNumber)
            throw RunTimeError("JoinPieces", pieces[i].name, "numbered beyond the last piece a split makes");
        if (pieces[i].number != expected)
            throw RunTimeError("JoinPieces", PieceName(basePath, expected), "missing, while higher pieces exist");
        if (!pieces[i].ordinaryFile)
            throw RunTimeError("JoinPieces", PieceName(basePath, expected), "not an ordinary file");
    }
    return static_cast<int>(pieces.size());
}

void CheckNothingBlocksANewSet(const std::string& basePath)
{
    for (const FoundPiece& piece : ListPieces(basePath)) {
        const char* why = piece.folder                     ? "a folder named like a piece"
                          : piece.number > MaxPieceNumber ? "named like a piece numbered beyond the last a split makes"
                                                          : nullptr;
        if (why != nullptr)  // a user's, perhaps: it is not the split's to remove
            throw RunTimeError("SplitIntoPieces", piece.name,
                               std::string(why) + ", which keeps any set of " + FileNameFromPath(basePath)
                                   + " from joining; move it elsewhere first");
    }
}

void RemovePiecesFrom(const std::string& basePath, int firstNumber, bool bestEffort)
{
    std::vector<FoundPiece> pieces;
    try {
        pieces = ListPieces(basePath);
    } catch (const RunTimeError&) {
        if (!bestEffort)
            throw;
        return;
    }
    const std::string folder(FolderOf(basePath, '\\'));
    for (const FoundPiece& piece : pieces) {
        if (piece.number < firstNumber || piece.folder || piece.number > MaxPieceNumber)
            continue;
        try {
            Kill(folder + "\\" + piece.name);  // a link goes, never what it leads to
        } catch (const RunTimeError&) {
            if (!bestEffort)
                throw;
        }
    }
}

}  // namespace ModKestrovane

#include "PieceListing.h"

#include <algorithm>

#include "FileLayer.h"
#include "FolderEntries.h"
#include "NameHolds.h"
#include "ModKestrovane.h"

namespace ModKestrovane {

using namespace FileLayer;

namespace {

// The names of that kind that the pattern lists, in ascending number order.
std::vector<FoundPiece> ListMembers(const std::string& basePath, const std::string& pattern, SetMember::Kind kind)
{
    const SetLayout set(basePath);
    std::vector<FoundPiece> pieces;
    FolderEntries listing(pattern);
    while (const WIN32_FIND_DATAA* entry = listing.Next()) {
        // The system matched the pattern by its own rules (ignoring case on Windows); a name
        // matched through another form of itself is no piece of the set.
        const SetMember member = set.Classify(entry->cFileName);
        if (member.kind != kind)
            continue;
        const NameHolds holds = HoldsOf(*entry);
        FoundPiece piece;
        piece.number = member.number;
        piece.shape = member.shape;
        piece.name = entry->cFileName;
        piece.ordinaryFile = holds.OrdinaryFile();
        piece.folder = holds.kind == NameHolds::Kind::Folder;
        piece.length = holds.length;
        pieces.push_back(piece);
    }
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const FoundPiece& a, const FoundPiece& b) { return a.number < b.number; });
    return pieces;
}

}  // namespace

std::vector<FoundPiece> ListPieces(const std::string& basePath)
{
    return ListMembers(basePath, SetLayout(basePath).PiecePattern(), SetMember::Kind::Piece);
}

std::vector<FoundPiece> ListRecoveryPieces(const std::string& basePath)
{
    try {
        return ListMembers(basePath, SetLayout(basePath).RecoveryPattern(), SetMember::Kind::Recovery);
    } catch (const RunTimeError& error) {
        // A pattern longer than any path the system takes (Windows' 260 characters): no
        // recovery piece can have a name that long.
        if (error.ErrorCode() == ERROR_FILENAME_EXCED_RANGE)
            return {};
        throw;
    }
}

bool RemoveRecoveryPieces(const std::string& basePath)
{
    const std::string folder = SetLayout(basePath).Folder();
    bool removed = false;
    for (const FoundPiece& piece : ListRecoveryPieces(basePath)) {
        if (piece.folder)
            continue;
        Kill(folder + "\\" + piece.name);  // a link goes, never what it leads to
        removed = true;
    }
    return removed;
}

int CompleteSetCount(const std::string& basePath, const std::vector<FoundPiece>& pieces)
{
    if (pieces.empty())  // piece 1 was seen a moment ago: the listing does not show what is there
        throw RunTimeError("JoinPieces", SetLayout(basePath).Piece(1), "not found in the listing of its folder");
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const int expected = static_cast<int>(i) + 1;
        if (pieces[i].number > MaxPieceNumber)
            throw RunTimeError("JoinPieces", pieces[i].name, "numbered beyond the last piece a split makes");
        if (pieces[i].number != expected)
            throw RunTimeError("JoinPieces", SetLayout(basePath).Piece(expected), "missing, while higher pieces exist");
        if (!pieces[i].ordinaryFile)
            throw RunTimeError("JoinPieces", SetLayout(basePath).Piece(expected), "not an ordinary file");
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
                               std::string(why) + ", which keeps any set of " + SetLayout(basePath).Name()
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
    const std::string folder = SetLayout(basePath).Folder();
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

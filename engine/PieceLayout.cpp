/*
 * Thin calls into SetLayout for a set's names and counts, beside a cut of a path to its last part.
 */
#include "ModKestrovane.h"

namespace ModKestrovane {

std::string FileNameFromPath(const std::string& path)
{
    // A path without a backslash is already the name.
    const std::size_t lastBackslash = path.rfind('\\');
    return lastBackslash == std::string::npos ? path : path.substr(lastBackslash + 1);
}

std::string PieceName(const std::string& basePath, int pieceNumber) { return SetLayout(basePath).Piece(pieceNumber); }

std::int64_t PiecesNeeded(std::int64_t length) { return SetLayout::PieceCount(length); }

std::string ChecksumFileName(const std::string& basePath) { return SetLayout(basePath).Checksum(); }

}  // namespace ModKestrovane

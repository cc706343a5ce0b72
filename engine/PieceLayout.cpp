/*
 * Pure text and arithmetic that turns a path and length into piece names and a count.
 */
#include "ModKestrovane.h"

namespace ModKestrovane {

std::string FileNameFromPath(const std::string& path)
{
    const std::size_t lastBackslash = path.rfind('\\');
    return lastBackslash == std::string::npos ? path : path.substr(lastBackslash + 1);
}

std::string PieceName(const std::string& basePath, int pieceNumber)
{
    // ListPieces spells out the same " Disk " text, so change both together.
    return basePath + " Disk " + std::to_string(pieceNumber);
}

std::int64_t PiecesNeeded(std::int64_t length)
{
    // PieceCapacity bytes give 1, one more gives 2; subtracting first cannot overflow.
    return length <= 0 ? 0 : (length - 1) / PieceCapacity + 1;
}

}  // namespace ModKestrovane

#include "ReferenceRoutines.h"

#include <algorithm>
#include <cerrno>
#include <memory>

#include "ReferenceCalls.h"

namespace BenchReference {

namespace {

std::string PiecePath(const std::string& containerPath, int pieceNumber)
{
    return containerPath + " Disk " + std::to_string(pieceNumber);
}

// One buffer serves every piece; it only grows for a piece longer than any before it.
class PieceBuffer {
public:
    unsigned char* Holding(std::size_t length)
    {
        if (length > m_size || !m_bytes) {
            m_size = std::max(length, PieceCapacity);
            m_bytes = std::make_unique_for_overwrite<unsigned char[]>(m_size);
        }
        return m_bytes.get();
    }

private:
    std::unique_ptr<unsigned char[]> m_bytes;
    std::size_t m_size = 0;
};

void AppendPiece(int container, const std::string& piecePath, PieceBuffer& buffer)
{
    const auto length = static_cast<std::size_t>(LengthOf(piecePath));
    unsigned char* bytes = buffer.Holding(length);
    const int piece = OpenHeld(piecePath);
    try {
        if (ReadUpTo(piece, bytes, length, piecePath) != length)
            throw SystemCallError("read", piecePath, EIO);
        WriteAll(container, bytes, length, piecePath);
        FlushToDisk(container, piecePath);
    } catch (...) {
        CloseFile(piece);
        throw;
    }
    CloseFile(piece);
}

}  // namespace

int JoinPieces(const std::string& containerPath)
{
    if (!IsOrdinaryFile(PiecePath(containerPath, 1)))
        throw SystemCallError("stat", PiecePath(containerPath, 1), ENOENT);
    RemoveFile(containerPath);
    int pieceCount = 1;
    while (IsOrdinaryFile(PiecePath(containerPath, pieceCount + 1)))
        ++pieceCount;

    const int container = OpenHeld(containerPath);
    PieceBuffer buffer;
    try {
        for (int number = 1; number <= pieceCount; ++number)
            AppendPiece(container, PiecePath(containerPath, number), buffer);
    } catch (...) {
        CloseFile(container);
        throw;
    }
    CloseFile(container);
    return pieceCount;
}

}  // namespace BenchReference

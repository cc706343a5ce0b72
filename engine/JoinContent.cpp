#include "JoinContent.h"

#include "ModKestrovane.h"
#include "SetChecksum.h"

namespace ModKestrovane {

using namespace FileLayer;

SetDigests AppendHashedPieces(const OpenedFile& target, int pieceCount, const ProgressReporter& reporter,
                              FlushBehind& flushes, const PieceFiller& fill)
{
    BackgroundDigest digests(static_cast<std::size_t>(PieceCapacity));
    std::int64_t bytesDone = 0;
    for (int number = 1; number <= pieceCount; ++number) {
        reporter.Report(number - 1, bytesDone);
        unsigned char* buffer = digests.FreeBuffer();
        const DWORD length = fill(number, buffer);
        digests.Hash(length);
        target.WriteAll(buffer, length);
        flushes.Flush(target);
        bytesDone += length;
    }
    return digests.Finish();
}

PieceFiller PieceFilesOf(const std::string& piecesBase, const std::string& containerPath)
{
    return [piecesBase, containerPath](int number, unsigned char* buffer) {
        const std::string piecePath = SetLayout(piecesBase).Piece(number);
        const std::int64_t length = FileLen(piecePath);
        if (length > PieceCapacity)  // longer than any piece a split writes
            throw RunTimeError("JoinPieces", "", DoesNotMatch(FileNameFromPath(piecePath), containerPath));
        const auto chunk = static_cast<DWORD>(length);
        const OpenedFile piece(piecePath, OpenFor::Reading);
        if (piece.ReadUpTo(buffer, chunk) != chunk)
            throw RunTimeError("ReadFile", piecePath, "the piece is shorter than its length");
        return chunk;
    };
}

}  // namespace ModKestrovane

#include "JoinContent.h"

#include "SetLayout.h"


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

}  // namespace ModKestrovane

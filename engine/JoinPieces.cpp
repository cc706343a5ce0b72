// The join: the container is replaced by its pieces, 1, 2, ... up to the first missing number.
// Any failure ends in the one failure report below; the pieces are only ever read.
#include "ModKestrovane.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "OpenedFile.h"

namespace ModKestrovane {

using namespace FileLayer;

namespace {

constexpr const char* JoinFailedPrompt = "The file could not be located or \r\n You did not choose a file";
constexpr const char* JoinFailedTitle = "Join Failed";
constexpr const char* JoinFailedStatus = "Join Files Failed";
constexpr const char* JoinedStatus = "The Files have been successfully joined";

// The pieces numbered from 1 without a gap; piece 1 is known to exist.
int CountPieces(const std::string& containerPath)
{
    int count = 1;
    while (count < MaxPieceNumber && FileExists(PieceName(containerPath, count + 1)))
        ++count;
    return count;
}

// Copies one piece whole to the end of the container, a buffer's worth at a time (one read
// and one write for any piece a split made), then flushes the container.
void AppendPiece(const OpenedFile& container, const std::string& piecePath, unsigned char* buffer)
{
    std::int64_t remaining = FileLen(piecePath);
    OpenedFile piece(piecePath);
    while (remaining > 0) {
        const auto chunk = static_cast<DWORD>(std::min(remaining, PieceCapacity));
        DWORD bytesRead = 0;
        if (ReadFile(piece.Handle(), buffer, chunk, &bytesRead, nullptr) == 0)
            throw RunTimeError("ReadFile", piecePath, std::strerror(errno));
        if (bytesRead != chunk)
            throw RunTimeError("ReadFile", piecePath, "the piece is shorter than its length");
        DWORD bytesWritten = 0;
        if (WriteFile(container.Handle(), buffer, chunk, &bytesWritten, nullptr) == 0)
            throw RunTimeError("WriteFile", piecePath, std::strerror(errno));
        if (bytesWritten != chunk)
            throw RunTimeError("WriteFile", piecePath, "wrote fewer bytes than asked");
        remaining -= chunk;
    }
    FlushFileBuffers(container.Handle());
}

}  // namespace

bool JoinPieces(std::string containerPath, StatusLabel& label, MessageBoxService& messageBoxes)
{
    try {
        if (!FileExists(PieceName(containerPath, 1)))
            throw RunTimeError("JoinPieces", containerPath, "piece 1 is missing");
        Kill(containerPath);
        label.SetText("");
        const int pieceCount = CountPieces(containerPath);

        OpenedFile container(containerPath);  // created anew, empty
        const auto buffer = std::make_unique_for_overwrite<unsigned char[]>(static_cast<std::size_t>(PieceCapacity));
        for (int number = 1; number <= pieceCount; ++number)
            AppendPiece(container, PieceName(containerPath, number), buffer.get());
        container.Close();

        label.SetText(JoinedStatus);
        return true;
    } catch (const std::exception&) {
        messageBoxes.MsgBox(JoinFailedPrompt, MsgBoxExclamation, JoinFailedTitle);
        label.SetText(JoinFailedStatus);
        return false;
    }
}

}  // namespace ModKestrovane

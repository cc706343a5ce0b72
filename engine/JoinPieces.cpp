// The join: the container is replaced by its pieces, 1, 2, ... N end to end. The new content is
// built in a file of its own beside the container and put in the container's place in one step
// only when it is complete and on the disk, so a join that fails leaves the container exactly
// as the user left it. Any failure ends in the one failure report below; the pieces are only read.
#include "ModKestrovane.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <numeric>
#include <optional>

#include "CopyBuffer.h"
#include "OpenedFile.h"
#include "PieceListing.h"

namespace ModKestrovane {

using namespace FileLayer;

namespace {

constexpr const char* JoinFailedPrompt = "The file could not be located or \r\n You did not choose a file";
constexpr const char* JoinFailedTitle = "Join Failed";
constexpr const char* JoinFailedStatus = "Join Files Failed";
constexpr const char* JoinedStatus = "The Files have been successfully joined";

// The name of the file the new content grows in: short, so that it fits wherever the
// container's own name does, and unlike any piece name.
std::string NewContentPath(const std::string& containerPath, int attempt)
{
    const std::size_t lastBackslash = containerPath.rfind('\\');
    const std::string folder = lastBackslash == std::string::npos ? "" : containerPath.substr(0, lastBackslash + 1);
    return folder + "~kvjoin" + std::to_string(attempt) + ".tmp";
}

// The file the new content grows in. Unless it has been put in the container's place, it is
// removed again on every way out.
class NewContent {
public:
    explicit NewContent(const std::string& containerPath)
    {
        // A name left by a join that was cut short (a power cut) is taken: the next one is tried.
        for (int attempt = 1; !m_file; ++attempt) {
            try {
                m_file.emplace(NewContentPath(containerPath, attempt), OpenFor::WritingNew);
            } catch (const RunTimeError&) {
                if (attempt == 100)
                    throw;
            }
        }
        m_path = m_file->Path();
    }

    ~NewContent()
    {
        if (m_placed)
            return;
        m_file.reset();
        try {
            Kill(m_path);
        } catch (const std::exception&) {
            // The failure report follows all the same; the container is untouched either way.
        }
    }
    NewContent(const NewContent&) = delete;
    NewContent& operator=(const NewContent&) = delete;

    const OpenedFile& File() const { return *m_file; }

    // Closes the complete content and puts it in the container's place, in one step.
    void Replace(const std::string& containerPath)
    {
        m_file->CloseWritten();
        if (MoveFileExA(m_path.c_str(), containerPath.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0)
            throw RunTimeError("MoveFileExA", containerPath, std::strerror(errno));
        m_placed = true;
    }

private:
    std::optional<OpenedFile> m_file;
    std::string m_path;
    bool m_placed = false;
};

// Copies one piece whole to the end of the new content, a buffer's worth at a time (one read
// and one write for any piece a split made), then flushes it.
std::int64_t AppendPiece(const OpenedFile& target, const std::string& piecePath, unsigned char* buffer)
{
    const std::int64_t length = FileLen(piecePath);
    OpenedFile piece(piecePath, OpenFor::Reading);
    for (std::int64_t remaining = length; remaining > 0;) {
        const auto chunk = static_cast<DWORD>(std::min(remaining, PieceCapacity));
        DWORD bytesRead = 0;
        if (ReadFile(piece.Handle(), buffer, chunk, &bytesRead, nullptr) == 0)
            throw RunTimeError("ReadFile", piecePath, std::strerror(errno));
        if (bytesRead != chunk)
            throw RunTimeError("ReadFile", piecePath, "the piece is shorter than its length");
        DWORD bytesWritten = 0;
        if (WriteFile(target.Handle(), buffer, chunk, &bytesWritten, nullptr) == 0)
            throw RunTimeError("WriteFile", target.Path(), std::strerror(errno));
        if (bytesWritten != chunk)
            throw RunTimeError("WriteFile", target.Path(), "wrote fewer bytes than asked");
        remaining -= chunk;
    }
    target.Flush();
    return length;
}

}  // namespace

bool JoinPieces(std::string containerPath, StatusLabel& label, MessageBoxService& messageBoxes,
                ProgressObserver* progress)
{
    try {
        if (!FileExists(PieceName(containerPath, 1)))
            throw RunTimeError("JoinPieces", containerPath, "piece 1 is missing");
        // Held until its replacement: no split or join of the same name can run meanwhile.
        std::optional<OpenedFile> container(std::in_place, containerPath, OpenFor::HoldingJoin);
        label.SetText("");

        const std::vector<FoundPiece> pieces = ListPieces(containerPath);
        const int pieceCount = CompleteSetCount(containerPath, pieces);
        const std::int64_t byteCount = std::accumulate(pieces.begin(), pieces.end(), std::int64_t{0},
                                                       [](std::int64_t sum, const FoundPiece& p) { return sum + p.length; });

        NewContent content(containerPath);
        const CopyBuffer buffer(static_cast<std::size_t>(PieceCapacity));
        std::int64_t bytesDone = 0;
        for (int number = 1; number <= pieceCount; ++number) {
            if (progress != nullptr)
                progress->PieceDone(number - 1, pieceCount, bytesDone, byteCount);
            bytesDone += AppendPiece(content.File(), PieceName(containerPath, number), buffer.Data());
        }
        if (progress != nullptr)
            progress->PieceDone(pieceCount, pieceCount, bytesDone, byteCount);

        container.reset();  // a file that is open cannot be replaced on Windows
        content.Replace(containerPath);

        label.SetText(JoinedStatus);
        return true;
    } catch (const std::exception&) {
        messageBoxes.MsgBox(JoinFailedPrompt, MsgBoxExclamation, JoinFailedTitle);
        label.SetText(JoinFailedStatus);
        return false;
    }
}

}  // namespace ModKestrovane

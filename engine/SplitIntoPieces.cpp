// The split: the size report first, then the output folder, the empty file and the pieces.
// The empty file is held for the whole split, so a second split or a join of the same name
// cannot mix its files with this one's. Any failure ends in the one failure report below; the
// source is only ever read, and a failure never leaves a mix of new and old pieces.
#include "ModKestrovane.h"

#include <cerrno>
#include <cstring>
#include <optional>

#include "CopyBuffer.h"
#include "OpenedFile.h"
#include "PieceListing.h"

namespace ModKestrovane {

using namespace FileLayer;

namespace {

constexpr const char* SplitFailedPrompt = "Split Files Failed  or \r\n You did not choose a file";
constexpr const char* SplitFailedTitle = "Split Failed";

// Every read asks for one piece's worth; the buffer has one byte more, which stays unused.
DWORD ReadChunk(HANDLE source, const std::string& sourcePath, unsigned char* buffer)
{
    DWORD bytesRead = 0;
    if (ReadFile(source, buffer, static_cast<DWORD>(PieceCapacity), &bytesRead, nullptr) == 0)
        throw RunTimeError("ReadFile", sourcePath, std::strerror(errno));
    return bytesRead;
}

void WritePiece(const OpenedFile& piece, const unsigned char* buffer, DWORD length)
{
    const std::string& piecePath = piece.Path();
    DWORD bytesWritten = 0;
    if (WriteFile(piece.Handle(), buffer, length, &bytesWritten, nullptr) == 0)
        throw RunTimeError("WriteFile", piecePath, std::strerror(errno));
    if (bytesWritten != length)
        throw RunTimeError("WriteFile", piecePath, "wrote fewer bytes than asked");
    piece.Flush();
}

// Writes the pieces one by one. Once the first piece has been replaced the old set is gone, so
// a failure from then on removes the piece that failed and everything above it: what is left
// is the complete pieces before it, never a new beginning followed by old pieces.
class PieceWriter {
public:
    PieceWriter(std::string basePath, std::int64_t length, ProgressObserver* progress)
        : m_basePath(std::move(basePath))
        , m_pieceCount(static_cast<int>(PiecesNeeded(length)))
        , m_length(length)
        , m_progress(progress)
    {
    }

    void WriteAll(HANDLE source, const std::string& sourcePath)
    {
        try {
            WritePieces(source, sourcePath);
        } catch (...) {
            if (m_replacedAny)
                RemoveFailedAndAbove();
            throw;
        }
    }

private:
    void WritePieces(HANDLE source, const std::string& sourcePath)
    {
        const CopyBuffer buffer(static_cast<std::size_t>(PieceCapacity) + 1);
        std::int64_t bytesDone = 0;
        Report(bytesDone);
        for (DWORD bytesRead = ReadChunk(source, sourcePath, buffer.Data()); bytesRead > 0;
             bytesRead = ReadChunk(source, sourcePath, buffer.Data())) {
            if (m_currentNumber > MaxPieceNumber)
                throw RunTimeError("SplitIntoPieces", sourcePath, "more pieces than the numbering allows");
            const std::string piecePath = PieceName(m_basePath, m_currentNumber);
            if (FileExists(piecePath)) {
                Kill(piecePath);
                m_replacedAny = true;  // the old piece is gone
            }
            OpenedFile piece(piecePath, OpenFor::WritingNew);
            m_replacedAny = true;  // a new piece exists, perhaps to be left half-written
            WritePiece(piece, buffer.Data(), bytesRead);
            piece.CloseWritten();
            bytesDone += bytesRead;
            ++m_currentNumber;
            Report(bytesDone);
        }
        // Pieces above the last one written belong to an earlier split of a larger file of the
        // same name; a join would take them in. A split that wrote nothing replaced nothing, so
        // an existing set stays whole.
        if (m_replacedAny)
            RemovePiecesFrom(m_basePath, m_currentNumber, false);
    }

    void RemoveFailedAndAbove() const noexcept
    {
        try {
            RemovePiecesFrom(m_basePath, m_currentNumber, true);
        } catch (...) {
            // Only an allocation can fail here; the failure report follows all the same.
        }
    }

    void Report(std::int64_t bytesDone) const
    {
        if (m_progress != nullptr)
            m_progress->PieceDone(m_currentNumber - 1, m_pieceCount, bytesDone, m_length);
    }

    std::string m_basePath;
    int m_pieceCount;
    std::int64_t m_length;
    ProgressObserver* m_progress;
    int m_currentNumber = 1;
    bool m_replacedAny = false;
};

}  // namespace

bool SplitIntoPieces(std::string sourcePath, StatusLabel& label, MessageBoxService& messageBoxes,
                     ProgressObserver* progress)
{
    try {
        label.SetText("");
        const std::int64_t length = FileLen(sourcePath);
        if (PiecesNeeded(length) > MaxPieceNumber)
            throw RunTimeError("SplitIntoPieces", sourcePath, "too large for the piece numbering");
        label.SetText(SizeReport(length));

        const std::string basePath = OutputFolderPrefix + FileNameFromPath(sourcePath);
        CreateDirectoryA(OutputFolder, nullptr);  // usually there already from an earlier split
        // The empty file, which the user later picks for the join; an existing one keeps its content.
        OpenedFile emptyFile(basePath, OpenFor::HoldingSplit);

        // A joined container split again in place is read through the handle that holds it.
        std::optional<OpenedFile> ownSource;
        HANDLE source = emptyFile.Handle();
        if (!IsSameFile(emptyFile.Handle(), sourcePath))
            source = ownSource.emplace(sourcePath, OpenFor::Reading).Handle();

        PieceWriter(basePath, length, progress).WriteAll(source, sourcePath);
        return true;
    } catch (const std::exception&) {
        messageBoxes.MsgBox(SplitFailedPrompt, MsgBoxExclamation, SplitFailedTitle);
        label.SetText("");
        return false;
    }
}

}  // namespace ModKestrovane

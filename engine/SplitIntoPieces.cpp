// The split: the size report first, then the output folder, the empty file and the pieces.
// Any failure ends in the one failure report below; what was written before it stays on disk,
// and the source is only ever read.
#include "ModKestrovane.h"

#include <cerrno>
#include <cstring>
#include <memory>

#include "OpenedFile.h"

namespace ModKestrovane {

using namespace FileLayer;

namespace {

constexpr const char* SplitFailedPrompt = "Split Files Failed  or \r\n You did not choose a file";
constexpr const char* SplitFailedTitle = "Split Failed";

// Every read asks for one piece's worth; the buffer has one byte more, which stays unused.
void ReadChunk(const OpenedFile& source, const std::string& sourcePath, unsigned char* buffer, DWORD& bytesRead)
{
    if (ReadFile(source.Handle(), buffer, static_cast<DWORD>(PieceCapacity), &bytesRead, nullptr) == 0)
        throw RunTimeError("ReadFile", sourcePath, std::strerror(errno));
}

void WritePiece(const std::string& piecePath, const unsigned char* buffer, DWORD length)
{
    if (FileExists(piecePath))
        Kill(piecePath);
    OpenedFile piece(piecePath);
    DWORD bytesWritten = 0;
    if (WriteFile(piece.Handle(), buffer, length, &bytesWritten, nullptr) == 0)
        throw RunTimeError("WriteFile", piecePath, std::strerror(errno));
    if (bytesWritten != length)
        throw RunTimeError("WriteFile", piecePath, "wrote fewer bytes than asked");
    FlushFileBuffers(piece.Handle());
}

// The empty file is what the user later picks for the join: without it the pieces cannot be
// joined, so a split that cannot leave it fails. An existing file of that name keeps its content.
void MakeEmptyFile(const std::string& basePath)
{
    if (const HANDLE emptyFile = OpenEngineFile(basePath); emptyFile != INVALID_HANDLE_VALUE)
        CloseHandle(emptyFile);
    if (!FileExists(basePath))
        throw RunTimeError("CreateFileA", basePath, "the empty file could not be made");
}

// Returns how many pieces were written.
int WritePieces(const std::string& sourcePath, const std::string& basePath)
{
    const auto buffer = std::make_unique_for_overwrite<unsigned char[]>(static_cast<std::size_t>(PieceCapacity) + 1);
    OpenedFile source(sourcePath);
    DWORD bytesRead = 0;
    ReadChunk(source, sourcePath, buffer.get(), bytesRead);
    int pieceNumber = 1;
    while (bytesRead > 0) {
        if (pieceNumber > MaxPieceNumber)
            throw RunTimeError("SplitIntoPieces", sourcePath, "more pieces than the numbering allows");
        WritePiece(PieceName(basePath, pieceNumber), buffer.get(), bytesRead);
        ReadChunk(source, sourcePath, buffer.get(), bytesRead);
        ++pieceNumber;
    }
    return pieceNumber - 1;
}

// Pieces above the last one written belong to an earlier split of a larger file of the same
// name; a join would append them, so they go.
void RemoveStalePieces(const std::string& basePath, int piecesWritten)
{
    for (int number = piecesWritten + 1; number <= MaxPieceNumber; ++number) {
        const std::string piecePath = PieceName(basePath, number);
        if (!FileExists(piecePath))
            break;
        Kill(piecePath);
    }
}

}  // namespace

bool SplitIntoPieces(std::string sourcePath, StatusLabel& label, MessageBoxService& messageBoxes)
{
    try {
        label.SetText("");
        const std::int64_t length = FileLen(sourcePath);
        if (PiecesNeeded(length) > MaxPieceNumber)
            throw RunTimeError("SplitIntoPieces", sourcePath, "too large for the piece numbering");
        label.SetText(SizeReport(length));

        const std::string basePath = OutputFolderPrefix + FileNameFromPath(sourcePath);
        CreateDirectoryA(OutputFolder, nullptr);  // usually there already from an earlier split
        MakeEmptyFile(basePath);
        RemoveStalePieces(basePath, WritePieces(sourcePath, basePath));
        return true;
    } catch (const std::exception&) {
        messageBoxes.MsgBox(SplitFailedPrompt, MsgBoxExclamation, SplitFailedTitle);
        label.SetText("");
        return false;
    }
}

}  // namespace ModKestrovane

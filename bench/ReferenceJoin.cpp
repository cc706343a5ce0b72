/*
 * Rebuilds a container from its numbered pieces through a temporary file in the same folder, so
 * the container keeps its old content until the final rename. JoinPieces holds the container,
 * counts the pieces and has AppendPiece copy each in number order onto the end of the new file. A
 * failure while copying closes the open descriptors and passes the exception on.
 */
#include "ReferenceRoutines.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>

#include "ReferenceCalls.h"

namespace BenchReference {

namespace {

std::string PiecePath(const std::string& containerPath, int pieceNumber)
{
    return containerPath + " Disk " + std::to_string(pieceNumber);
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    // "/a/b" gives "/a", "/b" gives "/" and "b" gives ".".
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

void AppendPiece(int target, const std::string& piecePath)
{
    const auto length = static_cast<std::size_t>(LengthOf(piecePath));
    unsigned char* buffer = StaticBuffer();
    const int piece = OpenHeld(piecePath, O_RDONLY);
    try {
        for (std::size_t done = 0; done < length;) {
            const std::size_t chunk = std::min(length - done, PieceCapacity);
            // The length was taken before the open, so a piece that has shrunk since comes up
            // short here. EIO is supplied by hand because read itself reported no error.
            if (ReadUpTo(piece, buffer, chunk, piecePath) != chunk)
                throw SystemCallError("read", piecePath, EIO);
            WriteAll(target, buffer, chunk, piecePath);
            done += chunk;
        }
        FlushToDisk(target, piecePath);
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
    const std::string folder = FolderOf(containerPath);
    const int container = OpenHeld(containerPath, O_RDWR);
    const std::string newContentPath = folder + "/~kvjoin1.tmp";
    int newContent = -1;
    int pieceCount = 0;
    try {
        const std::size_t slash = containerPath.rfind('/');
        // Without a slash, npos + 1 wraps to 0 and the whole path is the name.
        pieceCount = static_cast<int>(CountNamesStartingWith(folder, containerPath.substr(slash + 1) + " Disk "));
        newContent = OpenHeld(newContentPath, O_RDWR | O_CREAT | O_EXCL);
        for (int number = 1; number <= pieceCount; ++number)
            AppendPiece(newContent, PiecePath(containerPath, number));
        const int written = newContent;
        // Cleared before the close, so that if CloseWritten throws, the handler does not close the
        // same descriptor again.
        newContent = -1;
        CloseWritten(written, newContentPath);
    } catch (...) {
        if (newContent >= 0)
            CloseFile(newContent);
        CloseFile(container);
        throw;
    }
    CloseFile(container);
    ReplaceAndFlushFolder(newContentPath, containerPath, folder);
    return pieceCount;
}

}  // namespace BenchReference

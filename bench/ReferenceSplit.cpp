/*
 * Cuts a source file into numbered pieces, each written to a new file, flushed and closed before
 * the next read. The source and the file named after it stay locked until the end. One static
 * buffer carries the bytes from read to write.
 */
#include "ReferenceRoutines.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "ReferenceCalls.h"

namespace BenchReference {

namespace {

std::string FileName(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

unsigned char* StaticBuffer()
{
    alignas(4096) static unsigned char buffer[PieceCapacity + 1];
    return buffer;
}

int SplitIntoPieces(const std::string& sourcePath, const std::string& outputFolder)
{
    LengthOf(sourcePath);  // the program asks for it for its size report
    mkdir(outputFolder.c_str(), 0777);  // usually there already; an open below fails if it is not
    const std::string basePath = outputFolder + "/" + FileName(sourcePath);
    // When the output folder is the source's own, this opens the source itself, and the second
    // open below then fails on the lock.
    const int emptyFile = OpenHeld(basePath, O_RDONLY | O_CREAT);

    unsigned char* buffer = StaticBuffer();
    const int source = OpenHeld(sourcePath, O_RDONLY);
    int pieceNumber = 1;
    try {
        // A source of 3000000 bytes gives pieces of 1457644, 1457644 and 84712 bytes; the fourth
        // read returns 0 with pieceNumber at 4, so 3 is returned. An empty source gives no pieces.
        for (std::size_t bytesRead = ReadUpTo(source, buffer, PieceCapacity, sourcePath); bytesRead > 0;
             bytesRead = ReadUpTo(source, buffer, PieceCapacity, sourcePath), ++pieceNumber) {
            const std::string piecePath = basePath + " Disk " + std::to_string(pieceNumber);
            // O_EXCL below refuses an existing name, so an old piece must go first.
            if (IsOrdinaryFile(piecePath))
                RemoveFile(piecePath);
            const int piece = OpenHeld(piecePath, O_RDWR | O_CREAT | O_EXCL);
            try {
                WriteAll(piece, buffer, bytesRead, piecePath);
                FlushToDisk(piece, piecePath);
            } catch (...) {
                CloseFile(piece);
                throw;
            }
            CloseWritten(piece, piecePath);
        }
        CountNamesStartingWith(outputFolder, FileName(basePath) + " Disk ");
    } catch (...) {
        CloseFile(source);
        CloseFile(emptyFile);
        throw;
    }
    CloseFile(source);
    CloseFile(emptyFile);
    return pieceNumber - 1;
}

}  // namespace BenchReference

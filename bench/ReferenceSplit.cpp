#include "ReferenceRoutines.h"

#include <sys/stat.h>

#include <memory>

#include "ReferenceCalls.h"

namespace BenchReference {

namespace {

std::string FileName(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int SplitIntoPieces(const std::string& sourcePath, const std::string& outputFolder)
{
    LengthOf(sourcePath);  // the program asks for it for its size report
    mkdir(outputFolder.c_str(), 0777);  // usually there already; an open below fails if it is not
    const std::string basePath = outputFolder + "/" + FileName(sourcePath);
    CloseFile(OpenHeld(basePath));

    const auto buffer = std::make_unique_for_overwrite<unsigned char[]>(PieceCapacity + 1);
    const int source = OpenHeld(sourcePath);
    int pieceNumber = 1;
    try {
        for (std::size_t bytesRead = ReadUpTo(source, buffer.get(), PieceCapacity, sourcePath); bytesRead > 0;
             bytesRead = ReadUpTo(source, buffer.get(), PieceCapacity, sourcePath), ++pieceNumber) {
            const std::string piecePath = basePath + " Disk " + std::to_string(pieceNumber);
            if (IsOrdinaryFile(piecePath))
                RemoveFile(piecePath);
            const int piece = OpenHeld(piecePath);
            try {
                WriteAll(piece, buffer.get(), bytesRead, piecePath);
                FlushToDisk(piece, piecePath);
            } catch (...) {
                CloseFile(piece);
                throw;
            }
            CloseFile(piece);
        }
    } catch (...) {
        CloseFile(source);
        throw;
    }
    CloseFile(source);
    return pieceNumber - 1;
}

}  // namespace BenchReference

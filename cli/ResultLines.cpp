#include "ResultLines.h"

#include <cstdlib>

#include "FileLayer.h"
#include "ModKestrovane.h"

namespace {

using ModKestrovane::SetLayout;

// A folder under the home folder as a person writes it on Linux: "~/Desktop/Kestrovane1".
std::string AsAPersonWritesIt(const std::string& hostFolder)
{
#ifdef _WIN32
    return hostFolder;  // no shell there reads "~"
#else
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0')
        return hostFolder;
    const std::string prefix = std::string(home) + "/";
    return hostFolder.compare(0, prefix.size(), prefix) == 0 ? "~/" + hostFolder.substr(prefix.size()) : hostFolder;
#endif
}

// The pieces of a set as they lie on the disk: how many, and their bytes.
struct PiecesOnDisk {
    std::int64_t count = 0;
    std::int64_t bytes = 0;
};

PiecesOnDisk CountPieces(const SetLayout& set)
{
    PiecesOnDisk pieces;
    while (FileLayer::FileExists(set.Piece(pieces.count + 1))) {
        ++pieces.count;
        pieces.bytes += FileLayer::FileLen(set.Piece(pieces.count));
    }
    return pieces;
}

std::string Counted(std::int64_t count, const std::string& thing)
{
    return std::to_string(count) + " " + thing + (count == 1 ? "" : "s");
}

}  // namespace

std::string SplitResultLine(const std::string& sourcePath)
{
    try {
        const SetLayout set(ModKestrovane::OutputFolderPrefix + ModKestrovane::FileNameFromPath(sourcePath));
        const PiecesOnDisk pieces = CountPieces(set);
        const std::string name = FileLayer::HostSpelling(set.Name());
        const std::int64_t diskettes = ModKestrovane::DiskettesNeeded(name, pieces.bytes);
        const std::string checksum = FileLayer::HostSpelling(ModKestrovane::FileNameFromPath(set.Checksum()));
        // "report.doc Disk n": the pieces' own pattern, its number left open.
        std::string anyPiece = FileLayer::HostSpelling(ModKestrovane::FileNameFromPath(set.PiecePattern()));
        anyPiece.back() = 'n';

        std::string line = Counted(diskettes, "diskette") + " in "
                           + AsAPersonWritesIt(FileLayer::HostPathFromWindows(ModKestrovane::OutputFolder)) + ": ";
        if (pieces.count == 1)
            line += "copy " + FileLayer::HostSpelling(ModKestrovane::FileNameFromPath(set.Piece(1))) + ", " + name;
        else
            line += "copy " + anyPiece + " onto diskette n, " + name;
        if (diskettes > pieces.count)  // the checksum file does not fit beside the last piece
            return line + (pieces.count == 1 ? " onto it" : " onto diskette " + std::to_string(pieces.count)) + " and "
                   + checksum + " onto diskette " + std::to_string(diskettes);
        return line + " and " + checksum + (pieces.count == 1 ? " onto it" : " onto the last");
    } catch (const FileLayer::RunTimeError&) {
        return "";  // the set went meanwhile: the status has said what the split did
    }
}

std::string JoinResultLine(const std::string& containerPath, const std::string& given)
{
    try {
        const PiecesOnDisk pieces = CountPieces(SetLayout(containerPath));
        return given + " filled: " + Counted(FileLayer::FileLen(containerPath), "byte") + " from "
               + Counted(pieces.count, "piece");
    } catch (const FileLayer::RunTimeError&) {
        return "";
    }
}

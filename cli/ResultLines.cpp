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

// What ends a folder's name in a path as the user gives it.
#ifdef _WIN32
constexpr const char* HostSeparators = "\\/";
#else
constexpr const char* HostSeparators = "/";
#endif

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

std::string SplitResultLine(const std::string& sourcePath, int recoveryPieces)
{
    try {
        const SetLayout set(ModKestrovane::OutputFolderPrefix + ModKestrovane::FileNameFromPath(sourcePath));
        const PiecesOnDisk pieces = CountPieces(set);
        const std::string name = FileLayer::HostSpelling(set.Name());
        const std::int64_t diskettes = ModKestrovane::DiskettesNeeded(name, pieces.bytes, recoveryPieces);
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
            line += (pieces.count == 1 ? " onto it" : " onto diskette " + std::to_string(pieces.count)) + " and "
                    + checksum + " onto diskette " + std::to_string(diskettes);
        else if (recoveryPieces > 0)
            line += " and " + checksum + (pieces.count == 1 ? " onto it" : " onto diskette " + std::to_string(diskettes));
        else
            line += " and " + checksum + (pieces.count == 1 ? " onto it" : " onto the last");
        if (recoveryPieces == 0)
            return line;
        // "report.doc Recovery j of 2 for 3000000 bytes": the first one's name, its number left open.
        std::string anyRecovery = FileLayer::HostSpelling(
            ModKestrovane::FileNameFromPath(set.Recovery(1, {recoveryPieces, pieces.bytes})));
        anyRecovery.replace(anyRecovery.rfind(" 1 of ") + 1, 1, "j");
        const std::string total = Counted(diskettes + recoveryPieces, "diskette");
        return total + line.substr(line.find(" in ")) + ", and " + anyRecovery + " onto diskette " + std::to_string(diskettes)
               + " + j";
    } catch (const FileLayer::RunTimeError&) {
        return "";  // the set went meanwhile: the status has said what the split did
    }
}

std::string JoinResultLine(const std::string& chosenPath, const std::string& given)
{
    try {
        const ModKestrovane::JoinedFile joined = ModKestrovane::JoinedFileOf(chosenPath);
        const std::int64_t bytes = FileLayer::FileLen(joined.path);
        // A set with recovery pieces: as many pieces as its length makes, some perhaps rebuilt.
        const std::int64_t pieces = joined.hasRecovery ? SetLayout::PieceCount(bytes) : CountPieces(SetLayout(joined.path)).count;
        std::string name = given;
        if (joined.path != chosenPath)  // its marker, beside the file chosen
            name = given.substr(0, given.find_last_of(HostSeparators) + 1)
                   + FileLayer::HostSpelling(ModKestrovane::FileNameFromPath(joined.path));
        return name + " filled: " + Counted(bytes, "byte") + " from " + Counted(pieces, "piece");
    } catch (const FileLayer::RunTimeError&) {
        return "";
    }
}

#include "PiecesFolder.h"

#include <sys/stat.h>

#include "FileLayer.h"

namespace {

// No std::filesystem here: it would make kestrovane-cli.exe too large for its diskette.
bool IsFolder(const std::string& hostPath)
{
    struct stat status {};
    return stat(hostPath.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

std::string PreparePiecesFolder(const std::optional<std::string>& outputDir)
{
    if (outputDir) {
        const std::string refused = "--output-dir '" + *outputDir + "' is not a folder";
        if (outputDir->empty())
            return refused;
        // Made absolute as a FILE argument is, through the engine's path form.
        std::string folder;
        try {
            folder = FileLayer::HostPathFromWindows(FileLayer::WindowsPathFromCommandLine(*outputDir));
        } catch (const FileLayer::RunTimeError& failure) {
            return refused + " (" + failure.what() + ")";
        }
        if (!IsFolder(folder))
            return refused;
        FileLayer::UseDesktopFolder(folder);
        return "";
    }

    std::string desktop;
    try {
        desktop = FileLayer::DesktopFolder();
    } catch (const FileLayer::RunTimeError& failure) {
        return std::string("there is no desktop folder (") + failure.what()
               + "): give one with --output-dir DIR or XDG_DESKTOP_DIR";
    }
    if (!IsFolder(desktop))
        return "there is no desktop folder " + desktop
               + " for the pieces: give one with --output-dir DIR or XDG_DESKTOP_DIR";
    return "";
}

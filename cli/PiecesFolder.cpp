#include "PiecesFolder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "FileLayer.h"

namespace {

constexpr const char* GiveOne = ": give one with --output-dir DIR or XDG_DESKTOP_DIR";

// No std::filesystem here: it would make kestrovane-cli.exe too large for its diskette.
bool IsFolder(const std::string& hostPath)
{
    struct stat status {};
    return stat(hostPath.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Empty when hostPath is a folder, else one line on what the option names: the system's words
// when it cannot be looked at, or that it is no folder.
std::string RefusedOutputDir(const std::string& option, const std::string& hostPath)
{
    struct stat status {};
    if (stat(hostPath.c_str(), &status) != 0)
        return option + ": " + std::strerror(errno);
    return S_ISDIR(status.st_mode) ? "" : option + " is not a folder";
}

}  // namespace

std::string PreparePiecesFolder(const std::optional<std::string>& outputDir)
{
    if (outputDir) {
        const std::string option = "--output-dir '" + *outputDir + "'";
        if (outputDir->empty())
            return option + " is not a folder";
        // Made absolute as a FILE argument is, through the engine's path form.
        try {
            const std::string folder
                = FileLayer::HostPathFromWindows(FileLayer::WindowsPathFromCommandLine(*outputDir));
            if (std::string refused = RefusedOutputDir(option, folder); !refused.empty())
                return refused;
            FileLayer::UseDesktopFolder(folder);
        } catch (const FileLayer::RunTimeError& failure) {
            return option + ": " + failure.Reason();
        }
        return "";
    }

    std::string desktop;
    try {
        desktop = FileLayer::DesktopFolder();
    } catch (const FileLayer::RunTimeError& failure) {
        return "there is no desktop folder (" + failure.Reason() + ")" + GiveOne;
    }
    if (!IsFolder(desktop))
        return FileLayer::NoDesktopFolder(desktop) + GiveOne;
    return "";
}

// kestrovane-cli: the split and the join for scripts.
//   kestrovane-cli split FILE   cut FILE into diskette pieces in the desktop's Kestrovane1 folder
//   kestrovane-cli join FILE    rebuild FILE from "FILE Disk 1", "FILE Disk 2", ... beside it
// The status text goes to standard output, message boxes to standard error.
// Exit status: 0 done, 1 failed, 2 usage error.
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <string>

#include "FileLayer.h"
#include "KestrovaneVersion.h"
#include "ModKestrovane.h"
#include "PrintingReportTargets.h"

namespace {

constexpr int ExitDone = 0;
constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;

constexpr const char* Usage =
    "Usage: kestrovane-cli split FILE\n"
    "       kestrovane-cli join FILE\n"
    "       kestrovane-cli --help | --version\n"
    "\n"
    "split  cuts FILE into pieces of at most 1,457,644 bytes, one 1.44 MB diskette each, in the\n"
    "       folder Kestrovane1 on your desktop: an empty file named like FILE, and the pieces\n"
    "       \"FILE Disk 1\", \"FILE Disk 2\", ...\n"
    "join   copy the empty file and all its pieces into one folder, then give the empty file as\n"
    "       FILE: it is filled with the pieces in number order.\n"
    "\n"
    "The status goes to standard output, warnings to standard error.\n"
    "Exit status: 0 done, 1 failed, 2 usage error.\n";

// The engine takes Windows-form paths; an empty FILE stays empty so the engine reports it.
std::string EnginePath(const std::string& hostPath)
{
    if (hostPath.empty())
        return "";
    return FileLayer::WindowsPathFromHost(std::filesystem::absolute(hostPath).string());
}

}  // namespace

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");  // the size report uses the user's decimal separator

    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::fputs(Usage, stdout);
        return ExitDone;
    }
    if (argc == 2 && std::string(argv[1]) == "--version") {
        std::printf("kestrovane-cli %s\n", KestrovaneVersion);
        return ExitDone;
    }
    const std::string command = argc == 3 ? argv[1] : "";
    if (command != "split" && command != "join") {
        std::fputs(Usage, stderr);
        return ExitUsage;
    }

    std::string path;
    try {
        path = EnginePath(argv[2]);
    } catch (const FileLayer::RunTimeError& error) {
        std::fprintf(stderr, "kestrovane-cli: %s\n", error.what());
        return ExitFailed;
    }

    RememberingStatusLabel label;
    PrintingMessageBoxes messageBoxes(stderr);
    const bool done = command == "split" ? ModKestrovane::SplitIntoPieces(path, label, messageBoxes)
                                         : ModKestrovane::JoinPieces(path, label, messageBoxes);
    if (!label.Text().empty())
        std::printf("%s\n", WithTerminalLineBreaks(label.Text()).c_str());
    return done ? ExitDone : ExitFailed;
}

// kestrovane-cli: the split and the join for scripts.
//   kestrovane-cli split FILE   cut FILE into diskette pieces in the desktop's Kestrovane1 folder
//   kestrovane-cli join FILE    rebuild FILE from "FILE Disk 1", "FILE Disk 2", ... beside it
// The status text goes to standard output, message boxes to standard error.
// Exit status: 0 done, 1 failed (or the output could not be written), 2 usage error.
#include <clocale>
#include <cstdio>
#include <optional>
#include <string>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "FileLayer.h"
#include "Interruption.h"
#include "KestrovaneVersion.h"
#include "ModKestrovane.h"
#include "OutputStream.h"
#include "PrintingReportTargets.h"
#include "ProgressLine.h"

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
    "Exit status: 0 done, 1 failed (or the output could not be written), 2 usage error.\n";

// The engine takes Windows-form paths; an empty FILE stays empty so the engine reports it.
std::string EnginePath(const std::string& argument)
{
    if (argument.empty())
        return "";
    return FileLayer::WindowsPathFromCommandLine(argument);
}

bool StandardErrorIsTerminal()
{
#ifdef _WIN32
    return _isatty(_fileno(stderr)) != 0;
#else
    return isatty(fileno(stderr)) != 0;
#endif
}

// A box printed while the progress line is shown would run on from it: the line goes first.
class BoxesAfterProgress : public MessageBoxService {
public:
    BoxesAfterProgress(MessageBoxService& boxes, std::optional<ProgressLine>& progress)
        : m_boxes(boxes)
        , m_progress(progress)
    {
    }
    MsgBoxAnswer MsgBox(const std::string& prompt, MsgBoxStyle style, const std::string& title) override
    {
        if (m_progress)
            m_progress->Clear();
        return m_boxes.MsgBox(prompt, style, title);
    }
    void FailureBox(const std::string& prompt, const std::string& title, const std::string& reason) override
    {
        if (m_progress)
            m_progress->Clear();
        m_boxes.FailureBox(prompt, title, reason);
    }

private:
    MessageBoxService& m_boxes;
    std::optional<ProgressLine>& m_progress;
};

int Run(int argc, char** argv, OutputStream& out, OutputStream& err)
{
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        out.Write(Usage);
        return ExitDone;
    }
    if (argc == 2 && std::string(argv[1]) == "--version") {
        out.Write(std::string("kestrovane-cli ") + KestrovaneVersion + "\n");
        return ExitDone;
    }
    const std::string command = argc == 3 ? argv[1] : "";
    if (command != "split" && command != "join") {
        err.Write(Usage);
        return ExitUsage;
    }

    std::string path;
    try {
        path = EnginePath(argv[2]);
    } catch (const FileLayer::RunTimeError& error) {
        err.Write(std::string("kestrovane-cli: ") + error.what() + "\n");
        return ExitFailed;
    }

    RememberingStatusLabel label;
    PrintingMessageBoxes printedBoxes(err);
    // Progress only for a person at a terminal; scripts get the output they always got.
    std::optional<ProgressLine> progress;
    if (StandardErrorIsTerminal())
        progress.emplace([&err](std::string_view text) {
            err.Write(text);
            err.Flush();
        });
    BoxesAfterProgress messageBoxes(printedBoxes, progress);
    ProgressObserver* observer = progress ? &*progress : nullptr;
    ModKestrovane::Outcome outcome;
    {
        // Ctrl-C or a request to terminate stops the work at its next piece, cleaned up.
        const FileLayer::InterruptionGuard interruptions;
        outcome = command == "split" ? ModKestrovane::SplitIntoPieces(path, label, messageBoxes, observer)
                                     : ModKestrovane::JoinPieces(path, label, messageBoxes, observer);
    }
    progress.reset();  // cleared before the status is printed
    if (!label.Text().empty())
        out.Write(WithTerminalLineBreaks(label.Text()) + "\n");
    if (outcome.cancelled) {
        err.Write("kestrovane-cli: " + outcome.reason + "\n");
        if (const int signal = FileLayer::InterruptingSignal(); signal != 0)
            return 128 + signal;
    }
    return outcome.done ? ExitDone : ExitFailed;
}

}  // namespace

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");  // the size report uses the user's decimal separator

    OutputStream out(stdout, "standard output");
    OutputStream err(stderr, "standard error");
    const int status = Run(argc, argv, out, err);

    // A report that did not reach its reader is a failure, whatever the command's outcome.
    out.Flush();
    err.Flush();
    if (out.Failure().empty() && err.Failure().empty())
        return status;
    for (const std::string& failure : {out.Failure(), err.Failure()}) {
        if (!failure.empty())
            std::fprintf(stderr, "kestrovane-cli: cannot write to %s\n", failure.c_str());
    }
    std::fflush(stderr);  // if standard error itself failed, the status alone tells
    return ExitFailed;
}

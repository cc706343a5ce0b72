// kestrovane-cli: the split and the join for scripts.
//   kestrovane-cli [--output-dir DIR] split FILE...   cut each FILE into diskette pieces
//   kestrovane-cli join FILE...                       rebuild each FILE from its pieces beside it
// The commands are listed in Commands.cpp, the options read in CommandLine.cpp. The status text
// goes to standard output; each failure is one line on standard error, "kestrovane-cli: NAME: REASON".
// Exit status: 0 done, 1 failed (any FILE, or the output could not be written), 2 usage error,
// ended by the signal when interrupted (the shell reports 130 for Ctrl-C).
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>
#include <utility>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "CommandLine.h"
#include "ConsoleText.h"
#include "Commands.h"
#include "DisketteCommands.h"
#include "FileLayer.h"
#include "HelpText.h"
#include "Interruption.h"
#include "OutputStream.h"
#include "PiecesFolder.h"
#include "PrintingReportTargets.h"
#include "ProgressLine.h"

namespace {

constexpr int ExitDone = 0;
constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;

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

// The engine names the file it was given by its whole path; here it is named as the user gave
// it, a relative path too.
std::string NamedAsGiven(std::string reason, const std::string& enginePath, const std::string& given)
{
    std::string whole;
    try {
        whole = FileLayer::HostPathFromWindows(enginePath) + ": ";
    } catch (const FileLayer::RunTimeError&) {
        return reason;
    }
    for (std::size_t line = 0;;) {
        if (reason.compare(line, whole.size(), whole) == 0)
            reason.replace(line, whole.size() - 2, given);
        const std::size_t end = reason.find('\n', line);
        if (end == std::string::npos)
            return reason;
        line = end + 1;
    }
}

// A box printed while the progress line is shown would run on from it: the line goes first.
class BoxesAfterProgress : public MessageBoxService {
public:
    BoxesAfterProgress(MessageBoxService& boxes, std::optional<ProgressLine>& progress, std::string enginePath,
                       std::string given)
        : m_boxes(boxes)
        , m_progress(progress)
        , m_enginePath(std::move(enginePath))
        , m_given(std::move(given))
    {
    }
    MsgBoxAnswer MsgBox(const std::string& prompt, MsgBoxStyle style, const std::string& title) override
    {
        if (m_progress)
            m_progress->Clear();
        return m_boxes.MsgBox(NamedAsGiven(prompt, m_enginePath, m_given), style, title);
    }
    void FailureBox(const std::string& prompt, const std::string& title, const std::string& reason) override
    {
        if (m_progress)
            m_progress->Clear();
        m_boxes.FailureBox(prompt, title, NamedAsGiven(reason, m_enginePath, m_given));
    }

private:
    MessageBoxService& m_boxes;
    std::optional<ProgressLine>& m_progress;
    std::string m_enginePath;
    std::string m_given;
};

// One file, reported in full before the next is begun.
ModKestrovane::Outcome RunOne(const Command& command, const CommandOptions& options, const std::string& file,
                              OutputStream& out, OutputStream& err, bool showProgress)
{
    std::string path;
    try {
        path = EnginePath(file);
    } catch (const FileLayer::RunTimeError& error) {
        // The file as the user gave it, and what is wrong with it.
        err.Write("kestrovane-cli: " + FileLayer::FailureReason(error) + "\n");
        return {};
    }

    RememberingStatusLabel label(&err);
    PrintingMessageBoxes printedBoxes(err);
    // Progress only for a person at a terminal; scripts get the output they always got.
    std::optional<ProgressLine> progress;
    if (showProgress && StandardErrorIsTerminal())
        progress.emplace([&err](std::string_view text) {
            err.Write(text);
            err.Flush();
        });
    BoxesAfterProgress messageBoxes(printedBoxes, progress, path, file);
    ProgressObserver* observer = progress ? &*progress : nullptr;
    const ModKestrovane::Outcome outcome = command.run(path, options, label, messageBoxes, observer);
    progress.reset();  // cleared before the status is printed
    // Names as the user's system spells them, not as the engine's paths hold them.
    if (!label.Text().empty())
        out.Write(FileLayer::HostSpelling(WithTerminalLineBreaks(label.Text())) + "\n");
    if (outcome.done && command.resultLine != nullptr)
        if (const std::string line = command.resultLine(path, file, options); !line.empty())
            out.Write(line + "\n");
    if (outcome.cancelled || (command.printsReasons && !outcome.done))
        WriteReasonLines(err, NamedAsGiven(FileLayer::HostSpelling(outcome.reason), path, file));
    return outcome;
}

// doneDespiteStop: a diskette run that was complete when the stop came (DisketteCommands.h).
int Run(int argc, char** argv, OutputStream& out, OutputStream& err, bool& doneDespiteStop)
{
    const Request request = ReadCommandLine(argc, argv);
    switch (request.kind) {
    case Request::Kind::Help:
        out.Write(HelpText());
        return ExitDone;
    case Request::Kind::Version:
        out.Write(VersionText());
        return ExitDone;
    case Request::Kind::UsageError:
        err.Write("kestrovane-cli: " + request.error + "\n" + TryHelpText);
        return ExitUsage;
    case Request::Kind::Run:
        break;
    }

    if (request.diskettes)
        return RunOnDiskettes(request, out, err, doneDespiteStop);
    if (request.command->writesPieces) {
        if (const std::string problem = PreparePiecesFolder(request.outputDir); !problem.empty()) {
            err.Write("kestrovane-cli: " + problem + "\n");
            return ExitFailed;
        }
    }
    // verify --quiet says only what is wrong, --status nothing.
    OutputStream unsaid(nullptr, "");
    OutputStream& report = request.output == Request::Output::Everything ? out : unsaid;
    OutputStream& problems = request.output == Request::Output::Nothing ? unsaid : err;
    // Every file is tried, whatever became of the ones before it; an interruption ends the run:
    // a file not yet begun is not begun.
    bool allDone = true;
    for (const std::string& file : request.files) {
        if (FileLayer::InterruptionRequested())
            break;
        if (request.files.size() > 1) {
            report.Write("==> " + file + " <==\n");
            report.Flush();  // before the boxes of this file reach standard error
        }
        const ModKestrovane::Outcome outcome
            = RunOne(*request.command, request.options, file, report, problems,
                     request.output == Request::Output::Everything);
        allDone = outcome.done && allDone;
    }
    return allDone ? ExitDone : ExitFailed;
}

}  // namespace

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");  // the size report uses the user's decimal separator

    // Ctrl-C or a request to terminate stops the work at its next step, cleaned up; the program
    // then ends by that signal, once what it printed is out.
    const FileLayer::InterruptionGuard interruptions;
    OutputStream out(stdout, "standard output");
    OutputStream err(stderr, "standard error");
    // The arguments as typed, in UTF-8: on Windows from the system's own command line, never
    // the 8-bit argv, where a name the code page cannot show has become another.
    std::vector<std::string> arguments;
    try {
        arguments = FileLayer::ProgramArguments(argc, argv);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "kestrovane-cli: %s\n", failure.what());
        return ExitFailed;
    }
    std::vector<char*> typed{argc > 0 ? argv[0] : nullptr};
    for (std::string& argument : arguments)
        typed.push_back(argument.data());
    typed.push_back(nullptr);
    bool doneDespiteStop = false;
    const int status = Run(static_cast<int>(typed.size() - 1), typed.data(), out, err, doneDespiteStop);

    // A report that did not reach its reader is a failure, whatever the command's outcome.
    out.Flush();
    err.Flush();
    if (out.Failure().empty() && err.Failure().empty()) {
        if (!doneDespiteStop)
            FileLayer::EndByInterruption();
        return status;
    }
    for (const std::string& failure : {out.Failure(), err.Failure()}) {
        if (!failure.empty())
            std::fprintf(stderr, "kestrovane-cli: cannot write to %s\n", failure.c_str());
    }
    std::fflush(stderr);  // if standard error itself failed, the status alone tells
    FileLayer::EndByInterruption();
    return ExitFailed;
}

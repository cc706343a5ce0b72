#include "DisketteCommands.h"

#include <algorithm>

#include "Commands.h"
#include "DisketteJoin.h"
#include "DisketteSplit.h"
#include "FileLayer.h"
#include "Interruption.h"
#include "PrintingReportTargets.h"

namespace {

// The size report is printed when it is made, so that it comes before the first question, and
// so is any other status with notes; what the status says after it is printed at the end.
class PromptLabel : public StatusLabel {
public:
    PromptLabel(OutputStream& out, OutputStream& err) : m_out(out), m_notes(&err) {}
    void SetText(const std::string& text) override { m_text = text; }
    void SetTextWithNotes(const std::string& status, const std::vector<ReportNote>& notes) override
    {
        m_out.Write(FileLayer::HostSpelling(WithTerminalLineBreaks(status)) + "\n");
        m_out.Flush();
        m_notes.SetTextWithNotes(status, notes);
        m_text = m_shown = status;
    }
    // The status not yet printed.
    void PrintRest()
    {
        std::string rest = m_text;
        if (!m_shown.empty() && rest.compare(0, m_shown.size(), m_shown) == 0)
            rest.erase(0, m_shown.size());
        if (rest.compare(0, 2, "\r\n") == 0)
            rest.erase(0, 2);
        if (!rest.empty())
            m_out.Write(FileLayer::HostSpelling(WithTerminalLineBreaks(rest)) + "\n");
    }

private:
    OutputStream& m_out;
    RememberingStatusLabel m_notes;  // prints the notes to standard error
    std::string m_text;
    std::string m_shown;
};

// Whether a failure box was shown, so that its reason is not printed twice.
class NotingBoxes : public PrintingMessageBoxes {
public:
    using PrintingMessageBoxes::PrintingMessageBoxes;
    void FailureBox(const std::string& prompt, const std::string& title, const std::string& reason) override
    {
        shown = true;
        PrintingMessageBoxes::FailureBox(prompt, title, reason);
    }
    bool shown = false;
};

ModKestrovane::Outcome Run(const Request& request, const std::string& path, const DiskettePlace& place,
                           PromptLabel& label, NotingBoxes& boxes, TerminalDrive& drive)
{
    const Command& command = *request.command;
    if (command.writesPieces)
        return SplitOntoDiskettes(path, place, label, drive, request.options.recoveryPieces);
    if (command.name == "verify")  // a check, which writes nothing
        return ReportedCheck(ModKestrovane::VerifyFromDiskettes(path, place, drive), path, label);
    return JoinFromDiskettes(path, place, label, boxes, nullptr, drive);
}

}  // namespace

int RunOnDiskettes(const Request& request, OutputStream& out, OutputStream& err, bool& doneDespiteStop)
{
    const std::string& file = request.files.front();
    std::string path;
    DiskettePlace place;
    try {
        path = file.empty() ? "" : FileLayer::WindowsPathFromCommandLine(file);
        place = DiskettePlaceOf(*request.diskettes);
    } catch (const FileLayer::RunTimeError& error) {
        // The argument as the user gave it (FILE or PLACE), and what is wrong with it.
        err.Write("kestrovane-cli: " + FileLayer::FailureReason(error) + "\n");
        return 1;
    }

    // verify --quiet says only what is wrong, --status nothing; the questions are asked all the
    // same, on standard error, since a person answers them.
    OutputStream unsaid(nullptr, "");
    OutputStream& report = request.output == Request::Output::Everything ? out : unsaid;
    OutputStream& problems = request.output == Request::Output::Nothing ? unsaid : err;
    PromptLabel label(report, problems);
    NotingBoxes boxes(problems);
    TerminalDrive drive(err);
    // A diskette pulled out or write-protected mid-run is the program's to tell, in its words:
    // no box of the system's stops the run to ask about it.
    const FileLayer::NoSystemErrorBoxes quietly;
    // The interruptions are the run's one guard's, which the program holds (main.cpp).
    const ModKestrovane::Outcome outcome = Run(request, path, place, label, boxes, drive);
    label.PrintRest();
    if (!outcome.done && !boxes.shown && !outcome.reason.empty()) {
        const std::string reasons = FileLayer::HostSpelling(outcome.reason);
        for (std::size_t start = 0; start < reasons.size();) {  // one a line, as a check gives them
            const std::size_t end = std::min(reasons.find('\n', start), reasons.size());
            problems.Write("kestrovane-cli: " + reasons.substr(start, end - start) + "\n");
            start = end + 1;
        }
    }
    if (outcome.done && FileLayer::InterruptionRequested()) {
        // The stop came once every diskette was done: the set is whole, and the status says so.
        err.Write("kestrovane-cli: interrupted once all was done: nothing of it was undone\n");
        doneDespiteStop = true;
    }
    if (const int signal = FileLayer::InterruptingSignal(); outcome.cancelled && signal != 0)
        return 128 + signal;
    return outcome.done ? 0 : 1;
}

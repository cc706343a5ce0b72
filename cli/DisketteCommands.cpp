#include "DisketteCommands.h"

#include "Commands.h"
#include "DisketteJoin.h"
#include "DisketteSplit.h"
#include "FileLayer.h"
#include "Interruption.h"
#include "PrintingReportTargets.h"

namespace {

// The size report is printed when it is made, so that it comes before the first question;
// what the status says after it is printed at the end.
class PromptLabel : public StatusLabel {
public:
    PromptLabel(OutputStream& out, OutputStream& err) : m_out(out), m_notes(&err) {}
    void SetText(const std::string& text) override { m_text = text; }
    void SetSizeReport(const std::string& report, const std::vector<ReportNote>& notes) override
    {
        m_out.Write(FileLayer::HostSpelling(WithTerminalLineBreaks(report)) + "\n");
        m_out.Flush();
        m_notes.SetSizeReport(report, notes);
        m_text = m_shown = report;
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

    PromptLabel label(out, err);
    NotingBoxes boxes(err);
    TerminalDrive drive(err);
    // A diskette pulled out or write-protected mid-run is the program's to tell, in its words:
    // no box of the system's stops the run to ask about it.
    const FileLayer::NoSystemErrorBoxes quietly;
    // The interruptions are the run's one guard's, which the program holds (main.cpp).
    const ModKestrovane::Outcome outcome = request.command->writesPieces
                                               ? SplitOntoDiskettes(path, place, label, drive)
                                               : JoinFromDiskettes(path, place, label, boxes, nullptr, drive);
    label.PrintRest();
    if (!outcome.done && !boxes.shown && !outcome.reason.empty())
        err.Write("kestrovane-cli: " + FileLayer::HostSpelling(outcome.reason) + "\n");
    if (outcome.done && FileLayer::InterruptionRequested()) {
        // The stop came once every diskette was done: the set is whole, and the status says so.
        err.Write("kestrovane-cli: interrupted once all was done: nothing of it was undone\n");
        doneDespiteStop = true;
    }
    if (const int signal = FileLayer::InterruptingSignal(); outcome.cancelled && signal != 0)
        return 128 + signal;
    return outcome.done ? 0 : 1;
}

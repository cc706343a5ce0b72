#pragma once
// The command line's status label and message boxes: the label keeps its last text for printing
// at the end, and every box goes to standard error at once as "TITLE: PROMPT", answered OK.

#include <string>

#include "OutputStream.h"
#include "ReportTargets.h"

// CR LF separates lines in the system's texts; a terminal wants a line feed alone.
std::string WithTerminalLineBreaks(const std::string& text);

// The notes under a split's size report go to the stream at once, where given, as
// "kestrovane-cli: note: TEXT" or "kestrovane-cli: warning: TEXT"; the label keeps the report.
class RememberingStatusLabel : public StatusLabel {
public:
    explicit RememberingStatusLabel(OutputStream* notes = nullptr) : m_notes(notes) {}
    void SetText(const std::string& text) override { m_text = text; }
    void SetSizeReport(const std::string& report, const std::vector<ReportNote>& notes) override;
    const std::string& Text() const { return m_text; }

private:
    OutputStream* m_notes;
    std::string m_text;
};

class PrintingMessageBoxes : public MessageBoxService {
public:
    // A box that cannot be written is still answered OK; the stream keeps the failure.
    explicit PrintingMessageBoxes(OutputStream& stream) : m_stream(stream) {}
    MsgBoxAnswer MsgBox(const std::string& prompt, MsgBoxStyle style, const std::string& title) override;
    // The box as any other, then the reason on a line of its own: "kestrovane-cli: <reason>".
    void FailureBox(const std::string& prompt, const std::string& title, const std::string& reason) override;

private:
    OutputStream& m_stream;
};

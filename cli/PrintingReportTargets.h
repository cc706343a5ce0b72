#pragma once
// The command line's status label and message boxes: the label keeps its last text for printing
// at the end, and every box goes to standard error at once as "TITLE: PROMPT", answered OK.

#include <string>

#include "OutputStream.h"
#include "ReportTargets.h"

// CR LF separates lines in the system's texts; a terminal wants a line feed alone.
std::string WithTerminalLineBreaks(const std::string& text);

class RememberingStatusLabel : public StatusLabel {
public:
    void SetText(const std::string& text) override { m_text = text; }
    const std::string& Text() const { return m_text; }

private:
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

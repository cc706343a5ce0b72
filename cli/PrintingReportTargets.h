#pragma once
// The command line's status label and message boxes: the label keeps its last text for printing
// at the end, and a box says on standard error, at once, only what it tells of this run, one
// line each: "kestrovane-cli: report.doc Disk 3: No space left on device". The fixed prompts
// of the window's boxes ("Join Failed: The file could not be located or ...") are the window's:
// they would blame the user for a damaged diskette.

#include <string>

#include "OutputStream.h"
#include "ReportTargets.h"

// CR LF separates lines in the system's texts; a terminal wants a line feed alone.
std::string WithTerminalLineBreaks(const std::string& text);

// Each line of text as a line of its own, "kestrovane-cli: LINE", then flushed.
void WriteReasonLines(OutputStream& stream, const std::string& text);

// The notes under a status (a split's size report, a join's success) go to the stream at once,
// where given, as "kestrovane-cli: note: TEXT" or "kestrovane-cli: warning: TEXT"; the label
// keeps the status.
class RememberingStatusLabel : public StatusLabel {
public:
    explicit RememberingStatusLabel(OutputStream* notes = nullptr) : m_notes(notes) {}
    void SetText(const std::string& text) override { m_text = text; }
    void SetTextWithNotes(const std::string& status, const std::vector<ReportNote>& notes) override;
    const std::string& Text() const { return m_text; }

private:
    OutputStream* m_notes;
    std::string m_text;
};

class PrintingMessageBoxes : public MessageBoxService {
public:
    // A box that cannot be written is still answered OK; the stream keeps the failure.
    explicit PrintingMessageBoxes(OutputStream& stream) : m_stream(stream) {}
    // The engine's warning boxes tell what happened in their prompt: its lines, as reasons.
    MsgBoxAnswer MsgBox(const std::string& prompt, MsgBoxStyle style, const std::string& title) override;
    // The reason alone, each of its lines "kestrovane-cli: <line>" (the title where there is none).
    void FailureBox(const std::string& prompt, const std::string& title, const std::string& reason) override;

private:
    OutputStream& m_stream;
};

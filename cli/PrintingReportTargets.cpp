/*
 * Turns the engine's reports into terminal text. Message boxes are written and flushed at once,
 * while a status text is only stored, with its CR LF pairs still in it, so whoever prints Text()
 * converts them.
 */
#include "PrintingReportTargets.h"

std::string WithTerminalLineBreaks(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a CR directly before an LF is dropped: "a\r\nb" becomes "a\nb", while a lone CR, or
        // one that ends the text, stays.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        result += text[i];
    }
    return result;
}

void RememberingStatusLabel::SetSizeReport(const std::string& report, const std::vector<ReportNote>& notes)
{
    // Without a stream for the notes, the base class decides how report and notes are shown.
    if (m_notes == nullptr) {
        StatusLabel::SetSizeReport(report, notes);
        return;
    }
    m_text = report;
    for (const ReportNote& note : notes)
        m_notes->Write(std::string("kestrovane-cli: ") + (note.kind == ReportNote::Kind::Warning ? "warning: " : "note: ")
                       + note.text + "\n");
    m_notes->Flush();
}

MsgBoxAnswer PrintingMessageBoxes::MsgBox(const std::string& prompt, MsgBoxStyle /*style*/, const std::string& title)
{
    const std::string block = (title.empty() ? ApplicationTitle : title) + ": " + WithTerminalLineBreaks(prompt);
    m_stream.Write(block + "\n");
    m_stream.Flush();
    return MsgBoxAnswer::Ok;
}

void PrintingMessageBoxes::FailureBox(const std::string& prompt, const std::string& title, const std::string& reason)
{
    MsgBox(prompt, MsgBoxStyle::Exclamation, title);
    if (!reason.empty()) {
        m_stream.Write("kestrovane-cli: " + WithTerminalLineBreaks(reason) + "\n");
        m_stream.Flush();
    }
}

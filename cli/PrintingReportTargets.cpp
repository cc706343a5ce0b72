/*
 * Turns the engine's notes, boxes and status into terminal text. Boxes go through
 * WriteReasonLines, which cleans the line ends, prefixes each line and flushes, so they appear at
 * once. The status waits in the label until the caller prints it.
 */
#include "PrintingReportTargets.h"

#include <algorithm>

std::string WithTerminalLineBreaks(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Drops a CR only right before an LF: "a\r\nb" becomes "a\nb", while a lone CR stays.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        result += text[i];
    }
    return result;
}

void RememberingStatusLabel::SetTextWithNotes(const std::string& status, const std::vector<ReportNote>& notes)
{
    if (m_notes == nullptr) {
        StatusLabel::SetTextWithNotes(status, notes);
        return;
    }
    m_text = status;
    for (const ReportNote& note : notes)
        m_notes->Write(std::string("kestrovane-cli: ") + (note.kind == ReportNote::Kind::Warning ? "warning: " : "note: ")
                       + note.text + "\n");
    m_notes->Flush();
}

void WriteReasonLines(OutputStream& stream, const std::string& text)
{
    const std::string lines = WithTerminalLineBreaks(text);
    for (std::size_t start = 0; start < lines.size();) {
        // With no line feed left, find gives npos and min makes it the size, so start passes the
        // end and the loop stops. A final line feed adds no empty line.
        const std::size_t end = std::min(lines.find('\n', start), lines.size());
        stream.Write("kestrovane-cli: " + lines.substr(start, end - start) + "\n");
        start = end + 1;
    }
    stream.Flush();
}

MsgBoxAnswer PrintingMessageBoxes::MsgBox(const std::string& prompt, MsgBoxStyle /*style*/, const std::string& /*title*/)
{
    WriteReasonLines(m_stream, prompt);
    return MsgBoxAnswer::Ok;
}

void PrintingMessageBoxes::FailureBox(const std::string& /*prompt*/, const std::string& title, const std::string& reason)
{
    WriteReasonLines(m_stream, reason.empty() ? (title.empty() ? std::string(ApplicationTitle) : title) : reason);
}

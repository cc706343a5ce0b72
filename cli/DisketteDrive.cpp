#include "DisketteDrive.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "FileLayer.h"
#include "Interruption.h"

namespace {

enum class LineRead { Line, End, Interrupted };

// One line of standard input without its end. Read a byte at a time, so that nothing of the
// next answer is taken in ahead; a stop ends the wait whenever it comes, while the question
// was written too (FileLayer::ReadInputByte), and a stop during the answer is the answer.
LineRead ReadAnswer(std::string& line)
{
    line.clear();
    for (;;) {
        char c = 0;
        switch (FileLayer::ReadInputByte(c)) {
        case FileLayer::InputRead::Interrupted:
            return LineRead::Interrupted;
        case FileLayer::InputRead::End:
        case FileLayer::InputRead::Failed:
            return line.empty() ? LineRead::End : LineRead::Line;
        case FileLayer::InputRead::Byte:
            break;
        }
        if (FileLayer::InterruptionRequested())
            return LineRead::Interrupted;
        if (c == '\n')
            return LineRead::Line;
        if (c != '\r')
            line += c;
    }
}

bool ErrorIsTerminal()
{
#ifdef _WIN32
    return _isatty(2) != 0;
#else
    return isatty(2) != 0;
#endif
}

bool InputIsTerminal()
{
#ifdef _WIN32
    return _isatty(0) != 0;
#else
    return isatty(0) != 0;
#endif
}

}  // namespace

DisketteDrive::Answer TerminalDrive::Ask(const std::string& request)
{
    std::string line;
    if (const std::optional<Answer> ended = Question(request + " and press Enter (q to stop) ", line))
        return *ended;
    return line == "q" || line == "Q" ? Answer::Stop : Answer::Ready;
}

DisketteDrive::Answer TerminalDrive::Confirm(const std::string& question)
{
    for (;;) {
        std::string line;
        if (const std::optional<Answer> ended = Question(question + " (y/n, q to stop) ", line))
            return *ended;
        if (line == "y" || line == "Y" || line == "yes")
            return Answer::Ready;
        if (line == "n" || line == "N" || line == "no")
            return Answer::No;
        if (line == "q" || line == "Q")
            return Answer::Stop;
        // Anything else is no answer to the question: it is asked again.
    }
}

std::optional<DisketteDrive::Answer> TerminalDrive::Question(const std::string& text, std::string& line)
{
    // A Ctrl-C while a diskette was written or read is no reason to ask anything more.
    if (FileLayer::InterruptionRequested())
        return Answer::Interrupted;
    ClearWorking();
    m_err.Write(FileLayer::HostSpelling(text));
    m_err.Flush();
    switch (ReadAnswer(line)) {
    case LineRead::End:
        m_err.Write("\n");
        return Answer::EndOfInput;
    case LineRead::Interrupted:
        m_err.Write("\n");
        return Answer::Interrupted;
    case LineRead::Line:
        break;
    }
    if (!InputIsTerminal())
        m_err.Write("\n");  // the terminal's echo of the answer ends the line; a script's does not
    return std::nullopt;
}

void TerminalDrive::Tell(const std::string& line)
{
    ClearWorking();
    m_err.Write(FileLayer::HostSpelling(line) + "\n");
    m_err.Flush();
}

void TerminalDrive::Working(const std::string& what)
{
    if (!ErrorIsTerminal())
        return;  // a script gets the lines it always got
    ClearWorking();
    const std::string shown = FileLayer::HostSpelling(what);
    m_err.Write(shown);
    m_err.Flush();
    m_workingShown = shown.size();
}

void TerminalDrive::ClearWorking()
{
    if (m_workingShown == 0)
        return;
    // Spaces over it, as the progress line does, so that the Windows console clears it too.
    std::string blank = "\r";
    blank.append(m_workingShown, ' ').append("\r");
    m_err.Write(blank);
    m_workingShown = 0;
}

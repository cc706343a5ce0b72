#pragma once
// What the engine reports through: the status label's text and a modal message box.
// The windows provide both (the main window's Label1 and the toolkit's message box);
// the command-line program provides a pair that prints. The engine knows nothing else of them.

#include <string>
#include <vector>

// The message box styles in use, with the numbers the program's texts have always named them by.
enum class MsgBoxStyle {
    OkOnly = 0,               // an OK button, no icon
    Exclamation = 48,         // an OK button, the exclamation icon
    OkCancelInformation = 65, // OK and Cancel, the information icon
};

// The buttons a box is closed with.
enum class MsgBoxAnswer {
    Ok = 1,
    Cancel = 2,
};

// The title a box bears when it is shown without one.
inline constexpr const char* ApplicationTitle = "Kestrovane";

// A line that follows a status: under a split's size report, what the report's count leaves out
// or a warning about the set on diskettes ("report.doc.sha256 needs one more diskette"); under a
// join's success, what it could not check.
struct ReportNote {
    enum class Kind { Note, Warning };
    Kind kind = Kind::Note;
    std::string text;
};

class StatusLabel {
public:
    virtual ~StatusLabel() = default;
    // Sets the whole text; the empty text clears it. Lines are separated by CR LF.
    virtual void SetText(const std::string& text) = 0;
    // Shows a status and, under it, its notes, one line each: a split's size report and what
    // its count leaves out, a join's success and what it could not check. A window shows them
    // all as the label's text; the command line prints the notes apart from the status.
    virtual void SetTextWithNotes(const std::string& status, const std::vector<ReportNote>& notes)
    {
        std::string text = status;
        for (const ReportNote& note : notes)
            text += "\r\n" + note.text;
        SetText(text);
    }
    void SetSizeReport(const std::string& report, const std::vector<ReportNote>& notes)
    {
        SetTextWithNotes(report, notes);
    }
};

class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    // Shows a modal box and returns the button it was closed with. An empty title stands for
    // ApplicationTitle. Lines of the prompt are separated by CR LF.
    virtual MsgBoxAnswer MsgBox(const std::string& prompt, MsgBoxStyle style, const std::string& title) = 0;

    // The warning box of a failure: the fixed prompt, and under it, on a line of its own, why
    // the operation failed ("report.doc Disk 3: No space left on device"). A window shows both in
    // one box; the command line prints the reason on a line of its own.
    virtual void FailureBox(const std::string& prompt, const std::string& title, const std::string& reason)
    {
        MsgBox(reason.empty() ? prompt : prompt + "\r\n" + reason, MsgBoxStyle::Exclamation, title);
    }
};

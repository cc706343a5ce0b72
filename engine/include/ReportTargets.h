#pragma once
// What the engine reports through: the status label's text and a modal message box.
// The windows provide both (the main window's Label1 and the toolkit's message box);
// the command-line program provides a pair that prints. The engine knows nothing else of them.

#include <string>

// Message box styles and answers, by the toolkit's own numbers.
inline constexpr int MsgBoxOkOnly = 0;                 // an OK button, no icon
inline constexpr int MsgBoxExclamation = 48;           // an OK button, the exclamation icon
inline constexpr int MsgBoxOkCancelInformation = 65;   // OK and Cancel, the information icon
inline constexpr int MsgBoxAnswerOk = 1;
inline constexpr int MsgBoxAnswerCancel = 2;

// The title a box bears when it is shown without one.
inline constexpr const char* ApplicationTitle = "Kestrovane";

class StatusLabel {
public:
    virtual ~StatusLabel() = default;
    // Sets the whole text; the empty text clears it. Lines are separated by CR LF.
    virtual void SetText(const std::string& text) = 0;
};

class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    // Shows a modal box and returns the answer (MsgBoxAnswerOk or MsgBoxAnswerCancel).
    // An empty title stands for ApplicationTitle. Lines of the prompt are separated by CR LF.
    virtual int MsgBox(const std::string& prompt, int style, const std::string& title) = 0;

    // The warning box of a failure: the fixed prompt, and under it, on a line of its own, why
    // the operation failed ("report.doc Disk 3: No space left on device"). A window shows both in
    // one box; the command line prints the reason on a line of its own.
    virtual void FailureBox(const std::string& prompt, const std::string& title, const std::string& reason)
    {
        MsgBox(reason.empty() ? prompt : prompt + "\r\n" + reason, MsgBoxExclamation, title);
    }
};

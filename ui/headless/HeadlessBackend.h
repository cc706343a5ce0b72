#pragma once
// The headless backend: a blind toolkit for tests. It shows nothing; it records what the forms
// do and answers the message boxes and the open-file dialog from a script.
//
// Toolkit services it provides:
//   [X] windows: caption and settings kept, show / hide / unload, visibility
//   [X] buttons, labels, text boxes, the picture control: texts, visibility, places in twips
//   [X] Click (HeadlessWindow::Click), Paint (HeadlessWindow::Paint), close requests
//   [X] message box styles 0, 48, 65, answered from the script with a button the box has; an
//       untitled box bears "Kestrovane"
//   [X] the open-file dialog, answered from the script with a host path or a cancel
//   [X] End: every window hidden, no further event
//   [X] the progress window of long work: title, lines and bar logged, Cancel from the test;
//       the events let through during the work are the test's own (DuringWork)
//   [X] the shared event rules (EventPolicy): no input while work runs, a failure that escapes a
//       handler logged ("Failure ...") and the program ended
//   [X] drawing: pen style, drawing mode, pen width, scale mode and vertical scale, boxes and
//       pictures, recorded with the drawing state of the moment
//   [X] the screen's width and the window's outer size (a frame of a size the test sets)
//   [X] auto-size labels fitted to their text in a font of fixed pitch (HeadlessFontPitch)
//   [X] system colours the test sets, and the colour a label's text is drawn in
//   [ ] pixels: nothing is rasterised
//   [ ] fonts: every label's text has the same fixed pitch
//   [ ] focus and access keys
//
// Every event a test raises runs to its end, then the tasks queued with AfterEvent run. A step
// the script does not cover (an unanswered box, a click on a hidden control) raises
// HeadlessScriptError, which no handler of the forms traps and which passes the event rules'
// handling of failures on to the test.

#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Backend.h"
#include "Colour.h"
#include "EventPolicy.h"
#include "LabelFit.h"
#include "ScreenUnits.h"

namespace HeadlessUi {

class HeadlessWindow;
class HeadlessProgressWindow;

// A fault in the test's script, not a run-time failure of the program.
class HeadlessScriptError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

struct MessageBoxRecord {
    std::string prompt;
    MsgBoxStyle style = MsgBoxStyle::OkOnly;
    std::string title;  // as shown: an empty title becomes ApplicationTitle
    MsgBoxAnswer answer = MsgBoxAnswer::Ok;
};

// Every character of a label's text is this wide and every line this high, in pixels (about
// what an 8-point bold font takes).
inline constexpr Toolkit::PixelSize HeadlessFontPitch{7, 13};

struct FileDialogRecord {
    Toolkit::OpenFileRequest request;
    std::optional<std::string> answer;  // the chosen host path; none for a cancel
};

class HeadlessBackend : public Toolkit::Backend, private Toolkit::EventPolicy::Host {
public:
    HeadlessBackend();
    ~HeadlessBackend() override;
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;

    // The script.
    void AnswerMessageBox(MsgBoxAnswer answer);
    void ChooseFile(std::string hostPath);
    void CancelFileDialog();
    bool ScriptUsedUp() const { return m_messageBoxAnswers.empty() && m_fileChoices.empty(); }
    // Long work: when its progress window opens and changes (the real ones' by default), and
    // what happens each time the work lets events through, e.g. a click or a Cancel.
    void SetWorkTiming(Toolkit::WorkTiming timing) { m_events.SetTiming(timing); }
    void DuringWork(std::function<void()> events) { m_duringWork = std::move(events); }

    // The screen and the size of every window's frame: its outer size is the client area's
    // size plus these.
    void SetScreenWidthPixels(int pixels) { m_screenWidthPixels = pixels; }
    void SetFrame(Toolkit::Twips extraWidth, Toolkit::Twips extraHeight);
    // The desktop's colour for a role: white title-bar text on a navy title bar until set.
    void SetSystemColour(Toolkit::SystemColour role, Toolkit::Colour rgb);
    // A colour in RGB: a system colour resolved as the desktop has it.
    Toolkit::Colour Resolve(const Toolkit::Colour& colour) const;

    // What happened, in order: one line per message box, dialog, text and visibility change,
    // show, hide, unload and End, e.g. `MsgBox 65 "Splitter Instructions" -> 2`: a box's style
    // and answer by the numbers ReportTargets.h documents.
    const std::vector<std::string>& Log() const { return m_log; }
    void ClearLog() { m_log.clear(); }
    const std::vector<MessageBoxRecord>& MessageBoxes() const { return m_messageBoxes; }
    const std::vector<FileDialogRecord>& FileDialogs() const { return m_fileDialogs; }
    bool Ended() const { return m_events.Ended(); }
    // The progress window that is open, or null.
    HeadlessProgressWindow* OpenProgressWindow() const { return m_progressWindow; }

    // A window that is loaded (made and not unloaded), or null.
    HeadlessWindow* FindWindow(const std::string& name) const;
    // The window; raises HeadlessScriptError if it is not loaded.
    HeadlessWindow& LoadedWindow(const std::string& name) const;

    // Toolkit::Backend
    std::unique_ptr<Toolkit::Window> CreateWindow(const Toolkit::WindowSettings& settings) override;
    std::optional<std::string> ChooseFileToOpen(const Toolkit::OpenFileRequest& request) override;
    void End() override;
    Toolkit::EventPolicy& Events() override { return m_events; }
    std::unique_ptr<Toolkit::ProgressWindow> CreateProgressWindow() override;
    MsgBoxAnswer MsgBox(const std::string& prompt, MsgBoxStyle style, const std::string& title) override;

    // For the windows and controls of this backend.
    void Record(std::string line) { m_log.push_back(std::move(line)); }
    void RunEvent(Toolkit::EventPolicy::EventKind kind, const std::function<void()>& handler);
    void ProgressWindowOpened(HeadlessProgressWindow* window) { m_progressWindow = window; }
    void Unregister(const HeadlessWindow& window);
    int ScreenWidthPixels() const { return m_screenWidthPixels; }
    // The headless screen has 96 dots per inch: 15 twips a pixel.
    const Toolkit::ScreenUnits& Units() const { return m_units; }
    Toolkit::Twips FrameWidth() const { return m_frameWidth; }
    Toolkit::Twips FrameHeight() const { return m_frameHeight; }

private:
    // Toolkit::EventPolicy::Host
    void WakeForTasks() override {}  // RunEvent runs them after each event
    void ShowFailure(const std::string& what) override;
    void DeliverWaitingEvents() override;
    void EndProgram() override { End(); }

    std::deque<MsgBoxAnswer> m_messageBoxAnswers;
    std::deque<std::optional<std::string>> m_fileChoices;
    std::vector<std::string> m_log;
    std::vector<MessageBoxRecord> m_messageBoxes;
    std::vector<FileDialogRecord> m_fileDialogs;
    std::vector<HeadlessWindow*> m_loadedWindows;
    Toolkit::EventPolicy m_events{*this};
    std::function<void()> m_duringWork;
    HeadlessProgressWindow* m_progressWindow = nullptr;
    Toolkit::ScreenUnits m_units;
    int m_screenWidthPixels = 1024;
    Toolkit::Colour m_titleBar = Toolkit::Colour::Rgb(0, 0, 128);
    Toolkit::Colour m_titleBarText = Toolkit::Colour::Rgb(255, 255, 255);
    Toolkit::Twips m_frameWidth = 0;
    Toolkit::Twips m_frameHeight = 0;
};

// How the log writes a text: in double quotes, with CR and LF spelled out.
std::string Quoted(const std::string& text);

}  // namespace HeadlessUi

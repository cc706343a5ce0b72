/*
 * Runs the program's windows from a script of prepared answers and logs what the program asks for.
 * Answers for message boxes and file dialogs wait in two separate queues; MsgBox and
 * ChooseFileToOpen take them in the order queued, and an empty queue throws HeadlessScriptError.
 * RunEvent runs a handler and then the tasks put off until it is over. The list of loaded windows
 * holds plain pointers, since the callers of CreateWindow own the windows.
 */
#include "HeadlessBackend.h"

#include <algorithm>

#include "HeadlessProgressWindow.h"
#include "HeadlessWindow.h"

namespace HeadlessUi {

namespace {

bool HasButton(MsgBoxStyle style, MsgBoxAnswer answer)
{
    switch (style) {
    case MsgBoxStyle::OkOnly:
    case MsgBoxStyle::Exclamation:
        return answer == MsgBoxAnswer::Ok;
    case MsgBoxStyle::OkCancelInformation:
        return answer == MsgBoxAnswer::Ok || answer == MsgBoxAnswer::Cancel;
    }
    // Reached for a style outside the cases above; MsgBox then rejects whatever answer was queued.
    return false;
}

// The numbers ReportTargets.h documents, which the log shows.
std::string Number(MsgBoxStyle style)
{
    return std::to_string(static_cast<int>(style));
}

std::string Number(MsgBoxAnswer answer)
{
    return std::to_string(static_cast<int>(answer));
}

}  // namespace

std::string Quoted(const std::string& text)
{
    std::string quoted = "\"";
    for (const char c : text) {
        // Line breaks become visible escapes, so a logged text stays on one line. Quotes and
        // backslashes pass through unchanged.
        if (c == '\r')
            quoted += "\\r";
        else if (c == '\n')
            quoted += "\\n";
        else
            quoted += c;
    }
    return quoted + "\"";
}

HeadlessBackend::HeadlessBackend() = default;

void HeadlessBackend::SetSystemColour(Toolkit::SystemColour role, Toolkit::Colour rgb)
{
    switch (role) {
    case Toolkit::SystemColour::ActiveTitleBar:
        m_titleBar = rgb;
        return;
    case Toolkit::SystemColour::ActiveTitleBarText:
        m_titleBarText = rgb;
        return;
    }
}

Toolkit::Colour HeadlessBackend::Resolve(const Toolkit::Colour& colour) const
{
    if (!colour.IsSystem())
        return colour;
    // Chooses between two roles; a further one would come out as the title-bar text until it had a
    // case here and in SetSystemColour.
    return colour.SystemRole() == Toolkit::SystemColour::ActiveTitleBar ? m_titleBar : m_titleBarText;
}

// Windows unloaded during the last event may still wait to be destroyed.
HeadlessBackend::~HeadlessBackend()
{
    // Runs in the destructor's body, while the members that a window's destruction may need are
    // still alive.
    m_events.RunPendingTasks();
}

void HeadlessBackend::AnswerMessageBox(MsgBoxAnswer answer)
{
    m_messageBoxAnswers.push_back(answer);
}

void HeadlessBackend::ChooseFile(std::string hostPath)
{
    m_fileChoices.emplace_back(std::move(hostPath));
}

void HeadlessBackend::CancelFileDialog()
{
    // An empty optional stands for a cancel, so files and cancels share one queue and keep their
    // order.
    m_fileChoices.emplace_back(std::nullopt);
}

void HeadlessBackend::SetFrame(Toolkit::Twips extraWidth, Toolkit::Twips extraHeight)
{
    m_frameWidth = extraWidth;
    m_frameHeight = extraHeight;
}

HeadlessWindow* HeadlessBackend::FindWindow(const std::string& name) const
{
    // If several loaded windows share a name, the one created first is found.
    const auto found = std::find_if(m_loadedWindows.begin(), m_loadedWindows.end(),
                                    [&name](const HeadlessWindow* window) { return window->Name() == name; });
    return found == m_loadedWindows.end() ? nullptr : *found;
}

HeadlessWindow& HeadlessBackend::LoadedWindow(const std::string& name) const
{
    HeadlessWindow* window = FindWindow(name);
    if (window == nullptr)
        throw HeadlessScriptError("No window " + name + " is loaded");
    return *window;
}

std::unique_ptr<Toolkit::Window> HeadlessBackend::CreateWindow(const Toolkit::WindowSettings& settings)
{
    auto window = std::make_unique<HeadlessWindow>(*this, settings);
    // The pointer does not keep the window alive, so Unregister must remove it before the window
    // is gone.
    m_loadedWindows.push_back(window.get());
    return window;
}

void HeadlessBackend::Unregister(const HeadlessWindow& window)
{
    std::erase(m_loadedWindows, &window);
}

std::optional<std::string> HeadlessBackend::ChooseFileToOpen(const Toolkit::OpenFileRequest& request)
{
    if (m_fileChoices.empty())
        throw HeadlessScriptError("The script has no answer for the open-file dialog");
    std::optional<std::string> answer = m_fileChoices.front();
    m_fileChoices.pop_front();
    std::string filter;
    for (const Toolkit::FileFilterEntry& entry : request.filter) {
        // Entry A with patterns x and y gives "A: x y"; a second entry B with z makes it "A: x y |
        // B: z".
        filter += (filter.empty() ? "" : " | ") + entry.description + ":";
        for (const std::string& pattern : entry.hostPatterns)
            filter += " " + pattern;
    }
    Record("OpenFile " + Quoted(request.hostInitialFolder) + " [" + filter + "] -> " +
           (answer ? Quoted(*answer) : std::string("cancel")));
    m_fileDialogs.push_back(FileDialogRecord{request, answer});
    return answer;
}

MsgBoxAnswer HeadlessBackend::MsgBox(const std::string& prompt, MsgBoxStyle style, const std::string& title)
{
    // Replaced before the checks, so errors, log and record all show the same title.
    const std::string shownTitle = title.empty() ? ApplicationTitle : title;
    if (m_messageBoxAnswers.empty())
        throw HeadlessScriptError("The script has no answer for the message box " + Quoted(shownTitle) + ": " +
                                  Quoted(prompt));
    const MsgBoxAnswer answer = m_messageBoxAnswers.front();
    m_messageBoxAnswers.pop_front();
    // Catches a script that cancels a box with only an OK button. The answer has already left the
    // queue when this throws.
    if (!HasButton(style, answer))
        throw HeadlessScriptError("A box of style " + Number(style) + " has no button for answer " + Number(answer));
    Record("MsgBox " + Number(style) + " " + Quoted(shownTitle) + " -> " + Number(answer));
    m_messageBoxes.push_back(MessageBoxRecord{prompt, style, shownTitle, answer});
    return answer;
}

void HeadlessBackend::End()
{
    Record("End");
    // From here on RunEvent refuses new events, but End returns, so the handler that called it
    // runs to its end. The windows are only hidden, as their owners still hold them.
    m_events.MarkEnded();
    for (HeadlessWindow* window : m_loadedWindows)
        window->HideAtEnd();
}

std::unique_ptr<Toolkit::ProgressWindow> HeadlessBackend::CreateProgressWindow()
{
    return std::make_unique<HeadlessProgressWindow>(*this);
}

void HeadlessBackend::RunEvent(Toolkit::EventPolicy::EventKind kind, const std::function<void()>& handler)
{
    if (m_events.Ended())
        throw HeadlessScriptError("The program has ended; no further event runs");
    m_events.Dispatch(kind, handler);
    // Waits until the handler has returned, so a window closed by its own button is not destroyed
    // under that button's running handler.
    m_events.RunPendingTasks();
}

void HeadlessBackend::ShowFailure(const std::string& what)
{
    // A fault of the test's script is the test's to see, not the program's.
    try {
        // Rethrows the exception being handled in order to learn its type, so ShowFailure must be
        // called from within a catch block; with no exception active, this would terminate the
        // process.
        throw;
    } catch (const HeadlessScriptError&) {
        throw;
    } catch (...) {
    }
    Record("Failure " + Quoted(what));
}

void HeadlessBackend::DeliverWaitingEvents()
{
    // The callback is optional; without one, work goes on undisturbed.
    if (m_duringWork)
        m_duringWork();
}

}  // namespace HeadlessUi

#pragma once
// The seam between the forms and a toolkit. A backend (ui/qt/, ui/win32/, ui/headless/)
// implements this interface; the forms get their windows, message boxes, the open-file dialog
// and End from it, and include nothing of the toolkit behind it.
//
// Everything runs on the one user-interface thread; every call returns when it is done.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "EventPolicy.h"
#include "ProgressWindow.h"
#include "ReportTargets.h"
#include "Window.h"

namespace Toolkit {

// One entry of an open-file dialog's filter: what the user sees, and the host patterns it matches.
struct FileFilterEntry {
    std::string description;
    std::vector<std::string> hostPatterns;
};

struct OpenFileRequest {
    std::string hostInitialFolder;
    std::vector<FileFilterEntry> filter;
};

// The message box (MessageBoxService::MsgBox) is modal and takes the styles and answers of
// ReportTargets.h, which each backend maps to its own; a box without a title bears ApplicationTitle.
class Backend : public MessageBoxService {
public:
    virtual std::unique_ptr<Window> CreateWindow(const WindowSettings& settings) = 0;

    // The modal dialog for opening a file. The host path of the chosen file, as the dialog
    // showed it to the user, or nothing when the user cancels. OpenFileDialog keeps that text
    // for display and maps it to the Windows form for the engine.
    virtual std::optional<std::string> ChooseFileToOpen(const OpenFileRequest& request) = 0;

    // Closes every window and ends the program; no further event runs.
    virtual void End() = 0;

    // Runs the task once the event being handled is over, e.g. to destroy a window that
    // unloaded itself from its own button.
    void AfterEvent(std::function<void()> task) { Events().AfterEvent(std::move(task)); }

    // How this backend's events run: the rules every backend shares (EventPolicy.h).
    virtual EventPolicy& Events() = 0;

    // The progress window of long work, not yet open (LongWork.h opens it).
    virtual std::unique_ptr<ProgressWindow> CreateProgressWindow() = 0;
};

}  // namespace Toolkit

#pragma once
// The progress window of long work (a split or a join): a small modal window over the program's
// window that is shown, owned by it, with the work's title, two lines of text, a progress bar
// and a Cancel button that has the focus and that Esc and Enter press. A backend makes it
// (Backend::CreateProgressWindow) with its own native controls; LongWork decides when it
// opens, what it says and when it closes.

#include <string>

namespace Toolkit {

// What the window shows at one moment.
struct ProgressReport {
    std::string piecesLine;  // "Disk 37 of 1105"
    std::string bytesLine;   // "53.9 of 1,536.0 MiB"
    int permille = 0;        // the bar: 0 to 1000
};

// The bar's range.
inline constexpr int ProgressBarMaximum = 1000;

class ProgressWindow {
public:
    // Closes the window if it is open.
    virtual ~ProgressWindow() = default;

    // Opens it, modal, over the window that a message box would belong to, with the focus on
    // Cancel; the report is what it shows first.
    virtual void Open(const std::string& title, const ProgressReport& report) = 0;
    virtual void Show(const ProgressReport& report) = 0;
    // Whether the user has pressed Cancel (or closed the window) since it opened.
    virtual bool CancelPressed() const = 0;
    // Closes it for good; the window it belonged to gets the focus back.
    virtual void Close() = 0;
};

}  // namespace Toolkit

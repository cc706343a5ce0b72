#pragma once
// What the windows tell assistive technology (a screen reader, through the AT-SPI bus on Linux)
// beyond what Qt's own widgets say: a form is a frame named by its caption; a label is named by
// its caption without the access key's "&", names the control it heads ("Selected File") and
// no other, can be pressed when a click on it runs a command (Exit, Instructions), and as a
// status line announces each text it is given (a finished split or join, "Split cancelled");
// the progress window's bar and a one-line box say what QtAccessibleControls.h says of them.

#include <QString>

namespace QtUi {

class ClickableLabel;

// Gives the backend's windows and labels their accessible objects; once per process.
void InstallAccessibleFactory();

// The name a screen reader reads for a caption: "&Exit" is "Exit", "&&" a plain "&".
QString AccessibleCaption(const QString& caption);

// Tells assistive technology of a status line's new text: a notification under the label comes
// up with it, which a screen reader speaks at once wherever the focus is; once the label's window
// is active again and the event under way is over.
void AnnounceStatus(ClickableLabel& label, const QString& text);
// Lets the label's notification go with the label.
void ForgetAnnouncements(ClickableLabel& label);

}  // namespace QtUi

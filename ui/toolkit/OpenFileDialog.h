#pragma once
// The open-file dialog as the forms use it: an initial folder, a filter, whether a cancel is an
// error, and the file name it keeps between uses. Folder and file name are Windows-form paths
// ("C:\Data\report.doc"); this class maps them to and from the host's paths through the file
// layer, and the backend shows the host's own dialog. The chosen file is also kept as the
// dialog gave it to the user (DisplayName), which is what the user should be shown.

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Backend.h"

namespace Toolkit {

// Raised by ShowOpen when the user cancels and cancel errors are on.
class DialogCancelled : public std::runtime_error {
public:
    DialogCancelled();
};

class OpenFileDialog {
public:
    explicit OpenFileDialog(Backend& backend);

    void SetInitDir(std::string windowsFolder) { m_initDir = std::move(windowsFolder); }
    // Pairs of description and pattern, separated by "|": "All Files *.*|*.*".
    void SetFilter(std::string filter) { m_filter = std::move(filter); }
    void SetCancelError(bool cancelError) { m_cancelError = cancelError; }

    // The full path of the file chosen last in Windows form, for the engine; empty until one is
    // chosen.
    const std::string& FileName() const { return m_fileName; }
    // The same file's path as the dialog gave it to the user: the host's own path ("/home/ann/
    // report.doc" where FileName is "C:\home\ann\report.doc"; on Windows the same text).
    const std::string& DisplayName() const { return m_displayName; }
    // The chosen file's name alone, as the host spells it ("back\slash.doc" on Linux, where
    // FileName holds the name's backslash in another form); empty until one is chosen.
    std::string FileTitle() const;

    // Shows the dialog and waits until it closes. A chosen file becomes FileName and
    // DisplayName. A cancel or a failure leaves both as they were: a cancel raises
    // DialogCancelled when cancel errors are on, a folder or file that cannot be mapped raises
    // FileLayer::RunTimeError (FailureReason.h names the file as the dialog gave it), a filter
    // that does not come in pairs raises std::invalid_argument.
    void ShowOpen();

private:
    OpenFileRequest Request() const;

    Backend& m_backend;
    std::string m_initDir;
    std::string m_filter;
    bool m_cancelError = false;
    std::string m_fileName;
    std::string m_displayName;
};

// The filter's entries, with each Windows pattern in its host form ("*.*" matches every name).
std::vector<FileFilterEntry> FilterEntries(const std::string& filter);

}  // namespace Toolkit

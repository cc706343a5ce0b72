/*
 * Turns the stored folder and filter text into a request in the host's terms, lets the backend
 * show it, and keeps the chosen path in two spellings. The request is built anew at each ShowOpen,
 * so a malformed filter or unmappable folder fails there, before the dialog appears. Cancelling
 * leaves the earlier choice in place.
 */
#include "OpenFileDialog.h"

#include <stdexcept>

#include "FileLayer.h"
#include "TextParts.h"

namespace Toolkit {

namespace {

// On Windows "*.*" matches every name, with or without a dot; elsewhere that is "*".
std::string HostPattern(const std::string& windowsPattern)
{
    return windowsPattern == "*.*" ? "*" : windowsPattern;
}

}  // namespace

DialogCancelled::DialogCancelled() : std::runtime_error("Cancel was selected.") {}

OpenFileDialog::OpenFileDialog(Backend& backend) : m_backend(backend) {}

std::vector<FileFilterEntry> FilterEntries(const std::string& filter)
{
    std::vector<FileFilterEntry> entries;
    // TextParts would give one empty part here, an odd count that the check below refuses.
    if (filter.empty())
        return entries;
    const std::vector<std::string> parts = TextParts(filter, "|");
    // "A|*.x;*.y" gives two parts, so one entry with two patterns; a trailing "|" adds a third and
    // throws.
    if (parts.size() % 2 != 0)
        throw std::invalid_argument("A file filter needs a pattern for every description: " + filter);
    for (std::size_t i = 0; i < parts.size(); i += 2) {
        FileFilterEntry entry{parts[i], {}};
        if (!parts[i + 1].empty())  // no pattern at all, not one empty pattern
            for (const std::string& pattern : TextParts(parts[i + 1], ";"))
                entry.hostPatterns.push_back(HostPattern(pattern));
        entries.push_back(std::move(entry));
    }
    return entries;
}

OpenFileRequest OpenFileDialog::Request() const
{
    OpenFileRequest request;
    if (!m_initDir.empty())
        request.hostInitialFolder = FileLayer::HostPathFromWindows(m_initDir);
    request.filter = FilterEntries(m_filter);
    return request;
}

std::string OpenFileDialog::FileTitle() const
{
    // In "C:\Data\report.doc" the last backslash is at 7, so the name starts at 8.
    const std::size_t separator = m_fileName.rfind('\\');
    return FileLayer::HostSpelling(separator == std::string::npos ? m_fileName : m_fileName.substr(separator + 1));
}

void OpenFileDialog::ShowOpen()
{
    const std::optional<std::string> chosen = m_backend.ChooseFileToOpen(Request());
    if (!chosen) {
        if (m_cancelError)
            throw DialogCancelled();
        return;
    }
    m_fileName = FileLayer::WindowsPathFromHost(*chosen);  // may throw: then neither changes
    m_displayName = *chosen;
}

}  // namespace Toolkit

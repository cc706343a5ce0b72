#include "TemporaryFile.h"

#include <string_view>

#include "FolderEntries.h"

namespace ModKestrovane {

using namespace FileLayer;

namespace {

constexpr int MostAttempts = 100;

// "~kv<kind><digits>.tmp" and nothing else: only such names are ever removed as leftovers.
bool IsTemporaryName(std::string_view name, std::string_view stem)
{
    constexpr std::string_view suffix = ".tmp";
    if (name.size() <= stem.size() + suffix.size() || name.substr(0, stem.size()) != stem
        || name.substr(name.size() - suffix.size()) != suffix)
        return false;
    for (const char c : name.substr(stem.size(), name.size() - stem.size() - suffix.size()))
        if (c < '0' || c > '9')
            return false;
    return true;
}

// A file of another run that is still going is held, and Kill refuses it: it stays.
void RemoveLeftovers(const std::string& folder, const std::string& stem) noexcept
{
    try {
        FolderEntries entries(folder + "\\" + stem + "*.tmp");
        while (const WIN32_FIND_DATAA* entry = entries.Next()) {
            if ((entry->dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0
                || !IsTemporaryName(entry->cFileName, stem))
                continue;
            try {
                Kill(folder + "\\" + entry->cFileName);
            } catch (const RunTimeError&) {
            }
        }
    } catch (const std::exception&) {
        // Clearing leftovers is a courtesy: a folder that cannot be listed fails what follows.
    }
}

}  // namespace

TemporaryFile::TemporaryFile(const std::string& folder, const std::string& kind)
{
    const std::string stem = "~kv" + kind;
    RemoveLeftovers(folder, stem);
    for (int attempt = 1; !m_file; ++attempt) {
        const std::string path = folder + "\\" + stem + std::to_string(attempt) + ".tmp";
        try {
            m_file.emplace(path, OpenFor::WritingNew);
        } catch (const RunTimeError& error) {
            // Only a name that is taken (by a run still going) is a reason to try the next one.
            if (error.ErrorCode() != ERROR_FILE_EXISTS || attempt == MostAttempts)
                throw;
        }
    }
    m_path = m_file->Path();
}

TemporaryFile::~TemporaryFile()
{
    if (m_placed)
        return;
    m_file.reset();
    try {
        Kill(m_path);
    } catch (const std::exception&) {
        // Removed as well as can be; the failure is reported all the same by whoever left early.
    }
}

void TemporaryFile::Place(const std::string& targetPath, bool replacing)
{
    m_file->CloseWritten();
    const DWORD flags = MOVEFILE_WRITE_THROUGH | (replacing ? MOVEFILE_REPLACE_EXISTING : 0);
    if (MoveFileExA(m_path.c_str(), targetPath.c_str(), flags) != 0) {
        m_placed = true;
        return;
    }
    const DWORD error = GetLastError();
    // The replace may have happened and only the flush of the folder failed.
    bool moved = false;
    try {
        moved = !FileExists(m_path) && FileExists(targetPath);
    } catch (const RunTimeError&) {
    }
    if (!moved)
        throw RunTimeError("MoveFileExA", targetPath, ErrorText(error));
    m_placed = true;
    throw RunTimeError("MoveFileExA", targetPath,
                       "put in place, but the change could not be confirmed on the disk: " + ErrorText(error));
}

}  // namespace ModKestrovane

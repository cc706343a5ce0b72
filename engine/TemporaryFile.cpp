#include "TemporaryFile.h"

#include <atomic>
#include <cstdint>
#include <optional>

#include "FolderEntries.h"
#include "NameHolds.h"
#include "TemporaryName.h"
#include "PathText.h"

namespace ModKestrovane {

using namespace FileLayer;

namespace {

constexpr int MostAttempts = 100;

// The number for the next name this process makes: with the process id, no other run's.
std::uint32_t NextSerial()
{
    static std::atomic<std::uint32_t> serial{0};
    return ++serial;
}

// What a run cut short left: of our exact form, its process gone and nobody holding it. A run
// that is going on holds its file from the moment it exists, and runs as long as it does.
void RemoveLeftovers(const std::string& folder, const std::string& kind) noexcept
{
    try {
        FolderEntries entries(folder + "\\" + TemporaryNamePattern(kind));
        while (const WIN32_FIND_DATAA* entry = entries.Next()) {
            const std::optional<TemporaryName> name = ParseTemporaryName(entry->cFileName);
            if (!HoldsOf(*entry).OrdinaryFile() || !name || name->kind != kind
                || name->processId == GetCurrentProcessId() || ProcessIsRunning(name->processId))
                continue;
            try {
                Kill(folder + "\\" + entry->cFileName);  // refuses a file that someone holds
            } catch (const RunTimeError&) {
            }
        }
    } catch (const std::exception&) {
        // Clearing leftovers is a courtesy: a folder that cannot be listed fails what follows.
    }
}

}  // namespace

TemporaryFile::TemporaryFile(const std::string& targetPath, const std::string& kind, bool readBack, HANDLE accessOf)
    : m_targetPath(targetPath)
{
    const std::string folder(FolderOf(targetPath, '\\'));
    RemoveLeftovers(folder, kind);
    for (int attempt = 1; !m_file; ++attempt) {
        try {
            // Created and held in one call: no other run ever finds it unheld with its maker gone.
            const TemporaryName name{kind, GetCurrentProcessId(), NextSerial()};
            m_file.emplace(folder + "\\" + TemporaryNameText(name),
                           readBack ? OpenFor::WritingTemporaryReadBack : OpenFor::WritingTemporary, targetPath,
                           accessOf);
        } catch (const RunTimeError& error) {
            // Only a name that is taken (what an earlier process of the same id left, still held
            // or undeletable) is a reason to try the next one.
            if (error.ErrorCode() != ERROR_FILE_EXISTS || attempt == MostAttempts)
                throw;
        }
    }
}

TemporaryFile::~TemporaryFile()
{
    if (m_placed || !m_file)
        return;
    const std::string path = m_file->Path();
    m_file.reset();
    // Unheld from here on, but it still bears the id of this process, which runs: no other run
    // takes it for a leftover or makes a file of that name.
    try {
        Kill(path);
    } catch (const std::exception&) {
        // Removed as well as can be; the failure is reported all the same by whoever left early.
    }
}

void TemporaryFile::Place(bool replacing)
{
    const std::string notConfirmed = "put in place, but the change could not be confirmed on the disk: ";
    const DWORD flags = MOVEFILE_WRITE_THROUGH | (replacing ? MOVEFILE_REPLACE_EXISTING : 0);
    if (MoveFileExA(m_file->Path().c_str(), m_targetPath.c_str(), flags) == 0) {
        const DWORD error = GetLastError();
        // The rename may have happened and only the flush of the folder failed: then the
        // target is the very file this run holds, whatever else happened in the folder.
        if (IsSameFile(m_file->Handle(), m_targetPath)) {
            m_placed = true;
            m_file->Close();
            throw RunTimeError("MoveFileExA", m_targetPath, notConfirmed + ErrorText(error), error);
        }
        throw RunTimeError("MoveFileExA", m_targetPath,
                           (replacing ? "not replaced, it is as it was: " : "") + ErrorText(error), error);
    }
    m_placed = true;
    try {
        m_file->CloseWritten();
    } catch (const RunTimeError& failure) {
        throw RunTimeError("CloseHandle", m_targetPath, notConfirmed + failure.Reason(), failure.ErrorCode());
    }
}

}  // namespace ModKestrovane

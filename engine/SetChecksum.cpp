#include "SetChecksum.h"

#include "FolderEntries.h"
#include "OpenedFile.h"
#include "PathText.h"
#include "TemporaryFile.h"

namespace ModKestrovane {

using namespace FileLayer;

namespace {

enum class NameHolds { Nothing, OrdinaryFile, Folder, Other };

// What has the name, as the folder's listing tells (through links; a link that leads nowhere,
// a pipe or a device is no ordinary file): the existence test alone cannot tell nothing from
// something that is no file.
NameHolds WhatHasTheName(const std::string& path)
{
    if (FileExists(path))
        return NameHolds::OrdinaryFile;
    try {
        FolderEntries entries(path);  // the name itself: the system matches it as it matches names
        const std::string name = FileNameFromPath(path);
        while (const WIN32_FIND_DATAA* entry = entries.Next()) {
            if (!EqualsIgnoringAsciiCase(entry->cFileName, name))
                continue;
            if ((entry->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
                return NameHolds::Folder;
            if ((entry->dwFileAttributes & FILE_ATTRIBUTE_DEVICE) != 0)
                return NameHolds::Other;
            return NameHolds::OrdinaryFile;  // one the existence test passes over (hidden)
        }
    } catch (const RunTimeError& error) {
        if (error.ErrorCode() != ERROR_PATH_NOT_FOUND)  // no folder, so nothing of that name
            throw;
    }
    return NameHolds::Nothing;
}

}  // namespace

std::optional<ListedSet> ReadSetChecksum(const std::string& basePath)
{
    const std::string path = ChecksumFileName(basePath);
    switch (WhatHasTheName(path)) {
    case NameHolds::Nothing:
        return std::nullopt;
    case NameHolds::Folder:
    case NameHolds::Other:
        // Taken for no checksum file, it would let a damaged set join unchecked.
        throw RunTimeError("ReadSetChecksum", path, "not an ordinary file");
    case NameHolds::OrdinaryFile:
        break;
    }
    const std::int64_t length = FileLen(path);
    if (length > LargestChecksumFile)
        throw RunTimeError("ReadSetChecksum", path, "too large to be the checksum file of a set");
    std::string text(static_cast<std::size_t>(length), '\0');
    const OpenedFile file(path, OpenFor::Reading);
    if (file.ReadUpTo(text.data(), static_cast<DWORD>(length)) != static_cast<DWORD>(length))
        throw RunTimeError("ReadFile", path, "the file is shorter than its length");

    const ParsedChecksumFile parsed = ParseChecksumFile(text);
    if (!parsed.problem.empty())
        throw RunTimeError("ReadSetChecksum", path, "not a checksum file: " + parsed.problem);
    ListedSet listed = SetFromChecksumEntries(parsed.entries, HostSpelling(FileNameFromPath(basePath)));
    if (!listed.problem.empty())
        throw RunTimeError("ReadSetChecksum", path, "not the checksum file of this set: " + listed.problem);
    return listed;
}

void WriteSetChecksum(const std::string& basePath, const SetDigests& digests, bool& placed)
{
    placed = false;
    // The names as the host spells them, for sha256sum -c to find.
    const std::string text = ChecksumFileText(
        SetChecksumEntries(HostSpelling(FileNameFromPath(basePath)), digests.pieceDigests, digests.wholeFileDigest));
    TemporaryFile file(ChecksumFileName(basePath), "sum");
    file.File().WriteAll(text.data(), static_cast<DWORD>(text.size()));
    file.File().Flush();
    try {
        file.Place(false);
    } catch (...) {
        placed = file.Placed();
        throw;
    }
    placed = true;
}

bool RemoveSetChecksum(const std::string& basePath)
{
    const std::string path = ChecksumFileName(basePath);
    switch (WhatHasTheName(path)) {
    case NameHolds::Nothing:
        return false;
    case NameHolds::Folder:  // a user's, perhaps: not the split's to remove
        throw RunTimeError("RemoveSetChecksum", path, "not an ordinary file");
    case NameHolds::OrdinaryFile:
    case NameHolds::Other:  // a link that leads nowhere, a pipe: only the name goes
        break;
    }
    Kill(path);
    return true;
}

std::string DoesNotMatch(const std::string& fileName, const std::string& basePath)
{
    return fileName + " does not match " + FileNameFromPath(ChecksumFileName(basePath));
}

}  // namespace ModKestrovane

#include "NameHolds.h"

#include "FolderEntries.h"
#include "ModKestrovane.h"
#include "PathText.h"

namespace ModKestrovane {

using namespace FileLayer;

NameHolds HoldsOf(const WIN32_FIND_DATAA& entry)
{
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return {NameHolds::Kind::Folder, 0};
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) != 0)
        return {NameHolds::Kind::Other, 0};
    const auto length
        = static_cast<std::int64_t>((static_cast<std::uint64_t>(entry.nFileSizeHigh) << 32) | entry.nFileSizeLow);
    return {NameHolds::Kind::OrdinaryFile, length};
}

NameHolds WhatHasTheName(const std::string& path)
{
    try {
        FolderEntries entries(path);  // the name itself: the system matches it as it matches names
        const std::string name = FileNameFromPath(path);
        while (const WIN32_FIND_DATAA* entry = entries.Next()) {
            // A "*" or "?" in the name matches more than the name.
            if (EqualsIgnoringAsciiCase(entry->cFileName, name))
                return HoldsOf(*entry);
        }
    } catch (const RunTimeError& error) {
        if (error.ErrorCode() != ERROR_PATH_NOT_FOUND)  // no folder, so nothing of that name
            throw;
    }
    return {};
}

}  // namespace ModKestrovane

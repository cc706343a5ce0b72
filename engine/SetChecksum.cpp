#include "SetChecksum.h"

#include "NameHolds.h"
#include "OpenedFile.h"
#include "PathText.h"
#include "TemporaryFile.h"
#include "Utf16.h"

namespace ModKestrovane {

using namespace FileLayer;

std::optional<ListedSet> ReadSetChecksum(const std::string& basePath)
{
    const std::string path = SetLayout(basePath).Checksum();
    switch (WhatHasTheName(path).kind) {
    case NameHolds::Kind::Nothing:
        return std::nullopt;
    case NameHolds::Kind::Folder:
    case NameHolds::Kind::Other:
        // Taken for no checksum file, it would let a damaged set join unchecked.
        throw RunTimeError("ReadSetChecksum", path, "not an ordinary file");
    case NameHolds::Kind::OrdinaryFile:
        break;
    }
    const std::int64_t length = FileLen(path);
    if (length > LargestChecksumFile)
        throw RunTimeError("ReadSetChecksum", path, "too large to be the checksum file of a set");
    std::string text(static_cast<std::size_t>(length), '\0');
    const OpenedFile file(path, OpenFor::Reading);
    if (file.ReadUpTo(text.data(), static_cast<DWORD>(length)) != static_cast<DWORD>(length))
        throw RunTimeError("ReadFile", path, "the file is shorter than its length");

    return ListedSetFromText(text, SetLayout(basePath).Name(), path);
}

ListedSet ListedSetFromText(std::string_view text, const std::string& baseName, const std::string& path)
{
    // Names are UTF-8 in every checksum file; a build that wrote them in Windows' ANSI code page
    // left a file whose bytes are no UTF-8, read in that code page where the system has one.
    std::u16string asUtf16;
    const std::string decoded = Utf16FromUtf8(text, asUtf16) ? std::string(text) : Utf8FromAnsiCodePage(text);
    text = decoded;
    const ParsedChecksumFile parsed = ParseChecksumFile(text);
    if (!parsed.problem.empty())
        throw RunTimeError("ReadSetChecksum", path, "not a checksum file: " + parsed.problem);
    // The names as the host spells them, as the checksum file has them.
    ListedSet listed = SetFromChecksumEntries(parsed.entries, HostSpelling(baseName));
    if (!listed.problem.empty())
        throw RunTimeError("ReadSetChecksum", path, "not the checksum file of this set: " + listed.problem);
    return listed;
}

void WriteSetChecksum(const std::string& basePath, const SetDigests& digests, const RecoveryDigests& recovery,
                      bool& placed, HANDLE accessOf)
{
    placed = false;
    // The names as the host spells them, for sha256sum -c to find.
    const std::string text = ChecksumFileText(SetChecksumEntries(HostSpelling(SetLayout(basePath).Name()),
                                                                 digests.pieceDigests, digests.wholeFileDigest, recovery));
    TemporaryFile file(SetLayout(basePath).Checksum(), "sum", false, accessOf);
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
    const std::string path = SetLayout(basePath).Checksum();
    switch (WhatHasTheName(path).kind) {
    case NameHolds::Kind::Nothing:
        return false;
    case NameHolds::Kind::Folder:  // a user's, perhaps: not the split's to remove
        throw RunTimeError("RemoveSetChecksum", path, "not an ordinary file");
    case NameHolds::Kind::OrdinaryFile:
    case NameHolds::Kind::Other:  // a link that leads nowhere, a pipe: only the name goes
        break;
    }
    Kill(path);
    return true;
}

std::string DoesNotMatch(const std::string& fileName, const std::string& basePath)
{
    return fileName + " does not match " + FileNameFromPath(SetLayout(basePath).Checksum());
}

}  // namespace ModKestrovane

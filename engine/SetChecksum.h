#pragma once
// The checksum file of a set on the disk: read before a join or a check, written at the end
// of a split. The format is ChecksumFile.h's; here are the file calls and the reasons.

#include <optional>
#include <string>
#include <string_view>

#include "BackgroundDigest.h"
#include "ChecksumFile.h"
#include "FileLayer.h"

namespace ModKestrovane {

// What "<basePath>.sha256" lists, or nothing when nothing has that name (a set cut by another
// tool, or before sets had one). A file that cannot be read or is not a checksum file of this
// set, or a name that is no ordinary file (a folder, a link that leads nowhere, a pipe, a
// device), throws RunTimeError naming it and what is wrong.
std::optional<ListedSet> ReadSetChecksum(const std::string& basePath);

// The one reading of a checksum file's text: what it lists for the set of baseName (the name
// alone, "report.doc"). Throws RunTimeError naming path when the text is not in the format ("not a
// checksum file: line 3: ...") or not of this set ("not the checksum file of this set: ...").
// Its names are UTF-8 on every system, so a set moves between them with any name; a text that is
// no UTF-8 is read in the ANSI code page on Windows, where older builds wrote names in it.
ListedSet ListedSetFromText(std::string_view text, const std::string& baseName, const std::string& path);

// Writes "<basePath>.sha256" for the digests of a complete set and of its recovery pieces: under a temporary name in the
// folder, flushed, then given its name in one step. A file already of that name is an error:
// the split removed the stale one before it wrote anything. placed tells, also when it throws,
// whether the file now has its name (and so is the caller's to remove on its way out). With
// accessOf, the file is readable by no more people than the one that handle holds (the source).
void WriteSetChecksum(const std::string& basePath, const SetDigests& digests, const RecoveryDigests& recovery,
                      bool& placed, FileLayer::HANDLE accessOf = nullptr);

// Deletes the checksum file of a set when there is one (or the name of a link that leads
// nowhere, a pipe, a device); whether there was. A folder of that name throws.
bool RemoveSetChecksum(const std::string& basePath);

// "report.doc Disk 3 does not match report.doc.sha256"
std::string DoesNotMatch(const std::string& fileName, const std::string& basePath);

}  // namespace ModKestrovane

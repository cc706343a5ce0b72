#pragma once
// What a split can know before it changes anything: checked first, so that a failure that was
// knowable fails the split with its reason while the old set is still whole and joins as before.
//
// - Every old piece of the name (replaced by a new one, or removed as higher than the new set),
//   every old recovery piece and the old checksum file is an ordinary file that may be deleted:
//   not a folder, a FIFO or a device, not read-only, held by no one (this split's own source
//   included).
// - The names the split makes, "NAME Disk N" and "NAME Recovery K of K for L bytes" (the
//   longest) and "NAME.sha256", fit the longest name that the folder's file system allows.
// - The free space, counting what the old set gives back as it goes, holds the new pieces, the
//   recovery pieces and the new checksum file at every step.
//
// Another program can still change the folder after the check; the order of the writes (the
// split's safety order, SplitIntoPieces.cpp) keeps every set safe then too, and the split fails
// as it would have.

#include <cstdint>
#include <string>

namespace ModKestrovane {

// Throws FileLayer::RunTimeError naming the file concerned when one of the checks fails.
void CheckBeforeHarm(const std::string& basePath, std::int64_t length, int pieceCount, int recoveryPieces = 0);

// No name that the new set of basePath makes, replaces or removes (its marker, its pieces 1 to
// pieceCount, its checksum file, its older pieces above, its recovery pieces) belongs to another set that the folder
// holds: one of which the folder holds another member. Splitting "x Disk 1" beside the set of x
// would take x's piece 1 for its marker (which a join replaces), splitting x beside the set of
// "x Disk 1" would replace that set's marker, perhaps a joined file. Throws RunTimeError naming
// the name and both sets. Called before the split makes its marker: with no piece to write,
// for the marker alone.
void CheckNoOtherSetIsTouched(const std::string& basePath, int pieceCount);

}  // namespace ModKestrovane

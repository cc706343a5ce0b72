#pragma once
// The rest of an old set, once a split that removed its piece 1 stops short (a failure, Cancel,
// Ctrl-C): without piece 1 no join takes those pieces, and nothing would tell the user that they
// are of no use, so they go too and the folder holds the empty file alone.

#include <string>

namespace ModKestrovane {

// Deletes every piece of basePath's name that is left (no folder, nothing numbered beyond the
// last piece a split makes), but piece 1: the split removed the old one, so a piece 1 there now
// is what took its name meanwhile, not the split's to remove. Gives one line for each that could not go, naming it and why
// ("\nreport.doc Disk 4 stays: the file is in use"), each beginning with a line feed; empty when
// all went. Never throws.
std::string RemoveRestOfOldSet(const std::string& basePath) noexcept;

}  // namespace ModKestrovane

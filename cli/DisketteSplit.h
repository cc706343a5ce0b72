#pragma once
// kestrovane-cli split --diskettes=PLACE FILE: the set written straight onto diskettes, one
// after another in the drive at PLACE. Piece n goes on diskette n; the last also gets the
// marker file and, when there is room, the checksum file, else one more diskette is asked for,
// for it alone. Before each diskette is written the drive must hold one with room for its
// files (an earlier copy of the same files counts as free); each file is written under a
// temporary name, read back from the diskette and compared before it takes its name, and a
// diskette that fails is refused and the same one asked for again. Nothing goes to the desktop.

#include <string>

#include "DisketteDrive.h"
#include "DiskettePlace.h"
#include "ModKestrovane.h"

// The status (the size report, then where the set went) is set on the label; the notes under
// the size report come with it. A stop (q, Ctrl-C, the end of the input) is a cancelled
// outcome, its reason naming the diskette it came at; the diskettes finished before it keep
// their checked files, and nothing unchecked is left under a name of the set.
ModKestrovane::Outcome SplitOntoDiskettes(const std::string& sourcePath, const DiskettePlace& place,
                                          StatusLabel& label, DisketteDrive& drive);

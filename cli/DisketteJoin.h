#pragma once
// kestrovane-cli join --diskettes=PLACE FILE: FILE rebuilt from the diskettes of its set, read
// in the drive at PLACE. The last diskette comes first, the one with the marker file and the
// checksum file; with the checksum file every piece is checked as it is read, so a bad diskette
// is named while the person still holds it. The other diskettes follow in any order, each
// question naming the pieces still needed. The pieces are gathered beside FILE under names of
// the program's own and joined by the ordinary join when all are there. Without a checksum file
// (a set from elsewhere), the pieces 1 to N of the diskettes are taken until the person says
// the last was inserted.

#include <string>

#include "DisketteDrive.h"
#include "DiskettePlace.h"
#include "ModKestrovane.h"

// The join's status and failure report go to the label and the boxes as for any join. A stop is
// a cancelled outcome that leaves FILE as it was.
ModKestrovane::Outcome JoinFromDiskettes(const std::string& containerPath, const DiskettePlace& place,
                                         StatusLabel& label, MessageBoxService& messageBoxes,
                                         ProgressObserver* progress, DisketteDrive& drive);

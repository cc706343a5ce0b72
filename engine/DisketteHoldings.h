#pragma once
// What a diskette in the drive holds already under the names of the files it is to take, for
// the split onto diskettes: the very file (read back from the medium and compared), so that a
// diskette an earlier run finished is taken as done without writing it again; another set's
// file of that name, which is replaced only when the person says so; or what is no file.

#include <string>
#include <vector>

#include "DisketteRoom.h"

namespace ModKestrovane {

struct DisketteHolding {
    enum class Kind {
        Nothing,     // no such name
        Same,        // the very bytes, as the medium holds them
        Other,       // an ordinary file of other bytes: another set's
        NoFile,      // a folder or anything else that no file replaces
        Unreadable,  // a file of that length that cannot be read back
    };
    Kind kind = Kind::Nothing;
    std::string why;  // for Unreadable: the reason
};

// Looks at the file's name on the diskette; reads the file back only when its length is the
// one written (an empty file, the marker, is the same as soon as it is empty).
DisketteHolding HoldingOf(const DiskettePlace& place, const DisketteFile& file);

// The files of the list whose holding on the diskette is of that kind.
std::vector<DisketteFile> HeldAs(const std::vector<DisketteFile>& files, const std::vector<DisketteHolding>& holdings,
                                 DisketteHolding::Kind kind);

}  // namespace ModKestrovane

#pragma once
// A set with recovery pieces as its folder holds it: what the join, the check and the repair
// of such a set start from. A set has recovery pieces when its checksum file lists some, or,
// where the checksum file is lost or damaged, when recovery pieces of its name lie beside it:
// their names say what they cover. Every other set is joined and checked as sets always were.
//
// Its members are numbered as the code numbers them (RecoveryCode.h): member m is piece m + 1
// for m < n, recovery piece m - n + 1 from n on.

#include <optional>
#include <string>
#include <vector>

#include "ChecksumFile.h"
#include "SetLayout.h"

namespace ModKestrovane {

struct SurveyedMember {
    enum class State {
        Present,        // an ordinary file of the length the set gives it
        Missing,        // nothing of that name
        WrongLength,    // an ordinary file, but longer or shorter
        NotOrdinary,    // a folder, a link that leads nowhere, a pipe, a device
    };
    std::string name;  // as the set names it ("report.doc Disk 3"), without the folder
    State state = State::Missing;
    std::int64_t length = 0;  // what the member holds in the set
    std::optional<FileLayer::Sha256Digest> listed;  // the checksum file's digest of it
};

struct RecoverySet {
    std::string base;  // the set's base path: where its members lie, under their own names
    RecoveryShape shape;
    int pieces = 0;  // n
    std::vector<SurveyedMember> members;  // the n pieces, then the K recovery pieces
    std::optional<ListedSet> listed;      // what the checksum file lists, when it can be read
    // Why the checksum file cannot be used ("report.doc.sha256 is missing", "... is damaged:
    // not a checksum file: line 3: ..."); empty when it lists the set.
    std::string checksumProblem;
    bool markerThere = false;

    int Members() const { return static_cast<int>(members.size()); }
    std::string PathOf(int member) const;
};

// The set of base path `base`, when it has recovery pieces; nothing when it has none. A checksum
// file that is not in the format, or not of this set, is a damaged member of a set with
// recovery pieces; one that cannot be read throws RunTimeError, as a folder that cannot be
// listed does. Given plainListed, a set without recovery pieces leaves there what its checksum
// file lists (nothing when it has none), read once for the caller, and a checksum file that is
// not one throws as it always did.
std::optional<RecoverySet> SurveyRecoverySet(const std::string& base,
                                             std::optional<ListedSet>* plainListed = nullptr);

// The base path of the set a chosen file belongs to: the file itself when it is a marker whose
// piece 1 lies beside it, or whose set has recovery pieces; else, of the sets its name may
// belong to as a piece, a recovery piece or a checksum file, the first that has recovery pieces;
// else the file itself, as before.
std::string SetOfChosenFile(const std::string& chosenPath);

}  // namespace ModKestrovane

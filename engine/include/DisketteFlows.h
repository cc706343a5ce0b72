#pragma once
// The diskette mode: a set written straight onto diskettes, one after another in one drive, and
// a file rebuilt from the diskettes of its set. The engine plans the diskettes, checks their
// room, writes and reads back, and gathers; the person at the drive is reached only through
// DisketteDrive, which the command line serves on its terminal and a window could serve too.

#include <string>

#include "ModKestrovane.h"

namespace ModKestrovane {

// Where the diskette is: the drive or folder, in the engine's path form, and as the person gave
// it, for the questions and the reasons.
struct DiskettePlace {
    std::string path;   // "A:" or "C:\media\floppy", without a trailing backslash
    std::string shown;  // "A:" or "/media/floppy"

    std::string PathOf(const std::string& name) const { return path + "\\" + name; }
};

// The person at the drive: asked to insert a diskette and press Enter, and told what became of
// it. A test answers itself, and swaps the diskette meanwhile.
class DisketteDrive {
public:
    enum class Answer {
        Ready,       // Enter: the diskette is in the drive (to a question, yes)
        No,          // to a question: no
        Stop,        // q
        EndOfInput,  // nothing more to read
        Interrupted  // Ctrl-C or a request to terminate
    };
    virtual ~DisketteDrive() = default;
    // "Insert diskette 2 of 5 into A:": the request, to which the drive adds how to answer.
    virtual Answer Ask(const std::string& request) = 0;
    // "A: holds report.doc Disk 2 of another set: replace it?": Ready for yes, No for no, or a
    // stop as for Ask.
    virtual Answer Confirm(const std::string& question) = 0;
    // One line for the person: why a diskette was refused, what was written or read.
    virtual void Tell(const std::string& line) = 0;
    // What is under way meanwhile ("Writing diskette 2 of 5 ..."), while a diskette is
    // written or read, which on a real drive takes the better part of a minute; the next Ask
    // or Tell takes its place.
    virtual void Working(const std::string& /*what*/) {}
};

// The set of the source written onto diskettes. Piece n goes on diskette n; the last also gets
// the marker file and, where a 1.44 MB diskette has room for it there, the checksum file, else
// it goes on one more, alone. The count is said at the first question ("Insert diskette 1 of 4")
// and kept to the end, so that each diskette, once checked, can be labelled for good ("label
// it: report.doc 2 of 4"); only a diskette smaller than a 1.44 MB one sends the checksum file on
// to one more, asked for and labelled as such. The drive must hold a diskette of its own
// (nothing is ever written beside an empty drive) with room for the files not on it yet: a
// diskette that holds some of them already, read back as they were written, gets only the rest,
// so that a split stopped part way and run again goes through the diskettes it finished at
// reading speed. Another set's files of the same names go only once the person says so
// (Confirm), and nothing of them before the new ones are known to fit. Each file is written
// under a temporary name, read back from the diskette and compared before it takes its name; a
// diskette that fails is refused, holding nothing of the attempt, and the same one asked for
// again; where the drive tells no free space, the write finds a full diskette and says so.
// Nothing goes to the desktop. The status (the size report, then where the set went) is set on
// the label; the notes under the size report come with it. A stop (q, Ctrl-C, the end of the
// input) is a cancelled outcome, its reason naming the diskette it came at; the diskettes
// finished before it keep their checked files, and nothing unchecked is left under a name of
// the set.
//
// With recoveryPieces K > 0 the set also gets K recovery pieces, one on each of K recovery
// diskettes after the set's own, counted from the first question on ("Insert diskette 4 of 5
// (recovery diskette 1 of 2)", labelled "report.doc 4 of 5 (recovery 1 of 2)"). Each piece is
// read once and added into the recovery pieces as it is read, so that they are complete when
// the last piece's diskette comes, and the checksum file beside it lists them as a split into a
// folder does. A source that K cannot cover fails before the first question, for the reason a
// split into a folder gives (WhyNotCovered).
Outcome SplitOntoDiskettes(const std::string& sourcePath, const DiskettePlace& place, StatusLabel& label,
                           DisketteDrive& drive, int recoveryPieces = 0);

// The container rebuilt from the diskettes of its set. The last diskette comes first, the one
// with the marker file and the checksum file; with the checksum file every piece is checked as
// it is read, so a bad diskette is named while the person still holds it. The other diskettes
// follow in any order, each question naming the pieces still needed. The pieces are gathered
// beside the container under names of the program's own and joined by the ordinary join when
// all are there. Without a checksum file (a set from elsewhere), the pieces 1 to N of the
// diskettes are taken until the person says the last was inserted. The join's status and
// failure report go to the label and the boxes as for any join; a stop is a cancelled outcome
// that leaves the container as it was.
//
// A set with K recovery pieces (one on each of K diskettes more) is complete once n of its
// n + K pieces and recovery pieces are read: a recovery diskette stands in for any piece's
// diskette that is lost or reads wrong, each checked against the checksum file as it is read,
// and the ordinary join rebuilds the pieces missing. A person without the last diskette goes
// on with the others (told it is not the last one, Enter again): a recovery piece's name then
// tells how many pieces there are, and since nothing can be checked as it is read, one more
// diskette than the rebuild needs is asked for, so that it compares (the person may go on
// without it). A stop before the set can be rebuilt says what it lacked.
Outcome JoinFromDiskettes(const std::string& containerPath, const DiskettePlace& place, StatusLabel& label,
                          MessageBoxService& messageBoxes, ProgressObserver* progress, DisketteDrive& drive);

// The set of the container's name checked straight from its diskettes, writing nothing: the last
// diskette first for the checksum file, then the others in any order, each piece read from its
// diskette past the cache and compared with its line. A piece that does not match is named with
// its diskette ("report.doc Disk 2 does not match report.doc.sha256 (diskette 2)") and the check
// goes on with the others. The whole file's line is checked only by a join, which has the pieces
// in order. A stop (q, Ctrl-C, the end of the input) ends it with what was checked so far. Of a
// set with recovery pieces every piece and recovery piece is asked for, until the person leaves
// a diskette in the drive: each one missing or damaged is named with its diskette, and the
// verdict says whether the good ones rebuild the set.
SetCheck VerifyFromDiskettes(const std::string& containerPath, const DiskettePlace& place, DisketteDrive& drive);

}  // namespace ModKestrovane

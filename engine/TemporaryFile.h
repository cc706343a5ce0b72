#pragma once
// A file that grows beside the file it will become, and takes that file's place in one step
// only once it is complete and on the disk. Its name is its run's alone,
// "~kv<kind>-<process id>-<n>.tmp" ("~kvjoin-4711-1.tmp"), which no join takes for a piece, and
// it is held from the moment it exists until after its rename: no other run, in this process or
// another, can take its name, remove it or put it anywhere. Unless it was put in place, it is
// removed again on every way out, so a failure leaves nothing behind. Every reason names the
// file it becomes, the one a person knows, never its own name.

#include <optional>
#include <string>

#include "OpenedFile.h"

namespace ModKestrovane {

class TemporaryFile {
public:
    // Creates the file beside targetPath, held. Before that, files of the same kind in the
    // folder that a run cut short left behind (killed, or the machine stopped) are removed:
    // only names of exactly the form above, whose process no longer runs and that nobody
    // holds. Throws RunTimeError, naming targetPath, when no file can be made.
    // With readBack, this run may also open it for reading while it holds it (OpenedFile.h);
    // with accessOf, it is readable by no more people than the file that handle holds, the one
    // whose bytes it will hold, from the moment it exists.
    TemporaryFile(const std::string& targetPath, const std::string& kind, bool readBack = false,
                  FileLayer::HANDLE accessOf = nullptr);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const OpenedFile& File() const { return *m_file; }

    // Gives the complete, flushed file the target's name in one step while it is still held,
    // waits until the change is on the disk, then closes it (checked). With replacing, what has
    // that name is replaced; without, a name that is taken (by anything, a link included)
    // fails. When the target is this very file afterwards but the wait or the close failed,
    // the error says that it is in place all the same; otherwise the target is as it was.
    void Place(bool replacing);
    // Whether Place put the file in place, even where it then failed.
    bool Placed() const { return m_placed; }

private:
    std::optional<OpenedFile> m_file;
    std::string m_targetPath;
    bool m_placed = false;
};

}  // namespace ModKestrovane

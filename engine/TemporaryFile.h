#pragma once
// A file that grows beside the file it will replace, under a name of the program's own
// ("~kvjoin1.tmp", "~kvsplit1.tmp") that no join takes for a piece, and that takes the other
// file's place in one step only once it is complete and on the disk. Unless it was put in
// place, it is removed again on every way out, so a failure leaves nothing behind.

#include <optional>
#include <string>

#include "OpenedFile.h"

namespace ModKestrovane {

class TemporaryFile {
public:
    // Creates "<folder>\~kv<kind><n>.tmp" with the first n from 1 up whose name is free. Files of
    // that kind in the folder that nobody holds are what a run cut short left behind: they are
    // removed first. Throws RunTimeError when no file can be made.
    TemporaryFile(const std::string& folder, const std::string& kind);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const OpenedFile& File() const { return *m_file; }

    // Closes the complete file (checked) and gives it targetPath's name in one step, and waits
    // until the change is on the disk. With replacing, what has that name is replaced; without,
    // a name that is taken (by anything, a link included) fails. When only the wait fails, the
    // file is in place all the same, and the error says so.
    void Place(const std::string& targetPath, bool replacing);
    // Whether Place put the file in place, even where it then failed.
    bool Placed() const { return m_placed; }

private:
    std::optional<OpenedFile> m_file;
    std::string m_path;
    bool m_placed = false;
};

}  // namespace ModKestrovane

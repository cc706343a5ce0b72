#pragma once
// Files on diskettes, for the diskette mode (DisketteFlows.h): a file written to a diskette is
// checked there before it takes its name, a file is read as the diskette holds it, and the
// pieces of a set read from diskettes are gathered beside the file they rebuild and joined as
// any set is.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ChecksumFile.h"
#include "ModKestrovane.h"

namespace ModKestrovane {

// A file on a diskette that did not read back as it was written.
class NotAsWritten : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Puts a file of those bytes at targetPath such that the name never stands for bytes that were
// not checked: they go to a temporary file of the program's own in targetPath's folder, are
// flushed, read back from the medium rather than the system's cache and compared (SHA-256), and
// only then does the file take targetPath's name, replacing what had it (an earlier copy).
// Throws RunTimeError when a call fails and NotAsWritten when the bytes read back
// differ; either way the temporary file is gone and targetPath is as it was.
void WriteCheckedFile(const std::string& targetPath, const unsigned char* bytes, std::uint32_t length);

// The whole of an ordinary file as the medium holds it. Throws FileLayer::RunTimeError when it
// cannot be read, or is longer than maxLength bytes.
std::vector<unsigned char> ReadFromMedium(const std::string& path, std::int64_t maxLength);

// The members of a set a join has at hand: its pieces and its recovery pieces, by number.
struct GatheredMembers {
    std::vector<int> pieces;
    std::vector<int> recoveryPieces;

    bool Empty() const { return pieces.empty() && recoveryPieces.empty(); }
};

// The pieces and recovery pieces of a set read from diskettes, kept beside the file they will
// rebuild under names of this run's own ("~kv...tmp Disk 3", "~kv...tmp Recovery 1 of 2 for
// 3000000 bytes") until the join, and removed with the object. The join is the ordinary one,
// with all it promises: the container is held, and replaced only by complete content that
// matches the checksum file when there is one; the recovery pieces rebuild what is missing.
class GatheredPieces {
public:
    // Throws RunTimeError when nothing can be made in the container's folder.
    explicit GatheredPieces(const std::string& containerPath);
    ~GatheredPieces();
    GatheredPieces(const GatheredPieces&) = delete;
    GatheredPieces& operator=(const GatheredPieces&) = delete;

    // Keeps piece n (written and flushed); a piece kept before under that number is replaced.
    void Add(int number, const std::vector<unsigned char>& bytes);
    bool Has(int number) const;
    // Keeps recovery piece n of that shape, as Add keeps a piece; every recovery piece kept is
    // of one shape, the set's.
    void AddRecovery(int number, const RecoveryShape& shape, const std::vector<unsigned char>& bytes);
    // The checksum file the join checks the pieces and the recovery pieces against.
    void ListDigests(const ListedSet& listed);

    // A join from diskettes that stops keeps what it gathered beside the container, under
    // names that say so: "report.doc (gathered) Disk 3", "report.doc (gathered) Recovery 1 of 2
    // for 3000000 bytes" and "report.doc (gathered).sha256", a set of their own that sha256sum
    // can check. What was kept; nothing when it cannot be.
    GatheredMembers Keep(const ListedSet& listed) noexcept;
    // The next one takes back the kept pieces and recovery pieces of its set (the same checksum
    // file), each checked again; what was kept of another set, or cannot be told, goes. What
    // was taken.
    GatheredMembers TakeKept(const ListedSet& listed);
    // A join that went through leaves nothing kept.
    void RemoveKept() noexcept;
    // "report.doc (gathered)": the base path of the kept pieces.
    std::string KeptBase() const;

    // Rebuilds the container (made empty first when it is missing, and removed again when the
    // join fails) from pieces 1 to the highest kept, or, with recovery pieces kept, from what
    // the set's recovery pieces and the pieces kept rebuild.
    Outcome Join(StatusLabel& label, MessageBoxService& messageBoxes, ProgressObserver* progress);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace ModKestrovane

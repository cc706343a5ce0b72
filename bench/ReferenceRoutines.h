#pragma once
// The reference split and join: the same file work as kestrovane-cli, on host paths, with
// nothing else (no size report, no path mapping, no emulated Windows checks). They are what
// the benchmark measures the program against: the cost of the calls themselves.
//
// Split: the source's length, the output folder, the empty file; then per piece one read of up
// to a piece's worth, the existence test (and delete) of the piece name, one open, one write,
// one flush and one close.
// Join: the test for piece 1, the delete of the container, the count of the pieces; then per
// piece its length, one open, one read, one write to the container, one flush of the container
// and one close.

#include <cstddef>
#include <string>

namespace BenchReference {

// A piece holds at most one diskette's worth of bytes.
inline constexpr std::size_t PieceCapacity = 1457644;

// Writes "<outputFolder>/<name of source>" (empty) and "<...> Disk 1", "<...> Disk 2", ...
// Returns the number of pieces written. Throws SystemCallError.
int SplitIntoPieces(const std::string& sourcePath, const std::string& outputFolder);

// Replaces the container by "<container> Disk 1", "<container> Disk 2", ... end to end, up to
// the first missing number. Returns the number of pieces joined. Throws SystemCallError.
int JoinPieces(const std::string& containerPath);

}  // namespace BenchReference

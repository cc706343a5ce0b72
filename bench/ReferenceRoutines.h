#pragma once
// The reference split and join: the same file work as kestrovane-cli, on host paths, with
// nothing else (no size report, no path mapping, no emulated Windows checks). They are what
// the benchmark measures the program against: the cost of the calls themselves.
//
// Both copy through one static, page-aligned buffer: the leanest there is.
// Split: the source's length, the output folder, the empty file held open; the source opened
// for reading; then per piece one read of up to a piece's worth, the existence test (and
// delete) of the piece name, one open of a new file, one write, one flush and one close; at the
// end one listing of the folder for stale pieces.
// Join: the test for piece 1, the container held open, one listing of the folder, a new file
// beside the container; then per piece its length, one open for reading, one read, one write
// to the new file, one flush of it and one close; at the end the close of the new file, the
// rename over the container and a flush of the folder.

#include <cstddef>
#include <string>

namespace BenchReference {

// A piece holds at most one diskette's worth of bytes.
inline constexpr std::size_t PieceCapacity = 1457644;

// The one copy buffer of the reference program.
unsigned char* StaticBuffer();

// Writes "<outputFolder>/<name of source>" (empty) and "<...> Disk 1", "<...> Disk 2", ...
// Returns the number of pieces written. Throws SystemCallError.
int SplitIntoPieces(const std::string& sourcePath, const std::string& outputFolder);

// Replaces the container by "<container> Disk 1", "<container> Disk 2", ... end to end, up to
// the first missing number, through a new file renamed over it. Returns the number of pieces joined. Throws SystemCallError.
int JoinPieces(const std::string& containerPath);

}  // namespace BenchReference

#pragma once
// The line a split or a join of the command line ends with on standard output, under the status
// text: where the set went and how many diskettes it takes, or which file was filled.
//   15 diskettes in ~/Desktop/Kestrovane1: copy report.doc Disk n onto diskette n, report.doc
//   and report.doc.sha256 onto the last
//   report.doc filled: 21000000 bytes from 15 pieces
//   ..., and report.doc Recovery j of 2 for 3000000 bytes onto diskette 3 + j
// They are the command line's own: the window shows the status label alone.

#include <string>

// After a split of the source at that engine path: its set, as it now lies in the output folder,
// its recovery pieces on diskettes of their own after the rest.
std::string SplitResultLine(const std::string& sourcePath, int recoveryPieces);

// After a join of the file chosen at that engine path, given by the user as `given`: the file
// filled, which for a set with recovery pieces may be its marker beside the file chosen.
std::string JoinResultLine(const std::string& chosenPath, const std::string& given);

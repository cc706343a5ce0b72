#pragma once
// The line a split or a join of the command line ends with on standard output, under the status
// text: where the set went and how many diskettes it takes, or which file was filled.
//   15 diskettes in ~/Desktop/Kestrovane1: copy report.doc Disk n onto diskette n, report.doc
//   and report.doc.sha256 onto the last
//   report.doc filled: 21000000 bytes from 15 pieces
// They are the command line's own: the window shows the status label alone.

#include <string>

// After a split of the source at that engine path: its set, as it now lies in the output folder.
std::string SplitResultLine(const std::string& sourcePath);

// After a join into the container at that engine path, named as the user gave it.
std::string JoinResultLine(const std::string& containerPath, const std::string& given);

#pragma once
// The output folder of a split, made when it is not there yet.

#include <string>

namespace ModKestrovane {

// Creates the last level of a folder path, unless a folder of that name is there already (as it
// usually is, from an earlier split; a link to a folder counts). Throws FileLayer::RunTimeError
// naming the folder when there is none afterwards: a file in its place (a hidden one too), a
// link that leads nowhere or a device, or the system's reason why it could not be made (a
// read-only disk, a desktop that is not there).
void MakeFolder(const std::string& path);

}  // namespace ModKestrovane

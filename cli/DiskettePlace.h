#pragma once
// Where the diskette is, for the diskette mode: the drive or folder given with --diskettes, in
// the engine's path form, and as the person gave it, for the questions and the reasons.

#include <cstdint>
#include <string>

struct DiskettePlace {
    std::string path;   // "A:" or "C:\media\floppy", without a trailing backslash
    std::string shown;  // "A:" or "/media/floppy"

    std::string PathOf(const std::string& name) const { return path + "\\" + name; }
};

// The place of a --diskettes argument; throws FileLayer::RunTimeError when it cannot be mapped.
DiskettePlace DiskettePlaceOf(const std::string& argument);

// "1,457,644": bytes as the questions and the reasons give them.
std::string GroupedBytes(std::uint64_t count);

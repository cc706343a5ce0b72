#pragma once
// Whether the drive holds a diskette to write on or read from, for the diskette flows: the
// place must be a diskette of its own (FileLayer::MediumAt), never the folder or disk below an
// empty drive, where a set written would stay on the host's disk.

#include <string>

#include "DisketteFlows.h"

namespace ModKestrovane {

// Empty when a diskette is there; else what the person is told, naming the place as given and
// the diskette wanted, when one is ("diskette 2 of 5"): "No diskette is mounted at
// /media/floppy: mount diskette 2 of 5 there", "A: holds no diskette: insert diskette 2 of 5".
std::string WhyNoDiskette(const DiskettePlace& place, const std::string& wanted = "");

}  // namespace ModKestrovane

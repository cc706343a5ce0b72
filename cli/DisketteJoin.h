#pragma once
// kestrovane-cli join --diskettes=PLACE FILE: FILE rebuilt from the diskettes of its set, read
// in the drive at PLACE, by the engine (DisketteFlows.h); the command line asks the person at
// its terminal (DisketteDrive.h).

#include "DisketteDrive.h"
#include "DiskettePlace.h"

using ModKestrovane::JoinFromDiskettes;

#pragma once
// kestrovane-cli split --diskettes=PLACE FILE: the set written straight onto diskettes, one
// after another in the drive at PLACE, by the engine (DisketteFlows.h); the command line asks
// the person at its terminal (DisketteDrive.h).

#include "DisketteDrive.h"
#include "DiskettePlace.h"

using ModKestrovane::SplitOntoDiskettes;

#pragma once
// Where the diskette is, for the diskette mode: the drive or folder given with --diskettes, in
// the engine's path form, and as the person gave it, for the questions and the reasons.

#include <string>

#include "DisketteFlows.h"

using ModKestrovane::DiskettePlace;

// The place of a --diskettes argument; throws FileLayer::RunTimeError when it cannot be mapped.
DiskettePlace DiskettePlaceOf(const std::string& argument);


#pragma once
// What a check of a set straight from its diskettes found (VerifyFromDiskettes): each piece,
// and each recovery piece where the set has them, read and held to its line, or missing; and for
// a set with recovery pieces whether the good ones rebuild it.

#include <optional>

#include "DisketteGathering.h"
#include "ModKestrovane.h"
#include "SetLayout.h"

namespace ModKestrovane {

// The check's report from what the diskettes gave; stop, when the check ended before every
// diskette was read, is named among the problems.
SetCheck CheckOfDiskettes(const SetLayout& set, const DisketteGathering& gathering, const std::optional<Outcome>& stop);

}  // namespace ModKestrovane

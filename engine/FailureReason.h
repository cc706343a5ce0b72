#pragma once
// The words a split or a join gives for why it failed.

#include <exception>
#include <string>

namespace ModKestrovane {

// Why a routine failed, for the user: the name of the file concerned and the system's words
// ("report.doc Disk 3: No space left on device").
std::string FailureReason(const std::exception& failure);

}  // namespace ModKestrovane

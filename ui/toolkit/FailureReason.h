#pragma once
// Why something failed, as the windows show it: "<the file a person knows>: <what is wrong>",
// each name as the host spells it, never a call of ours. The same words as the command line's,
// from the file layer, which no header of the toolkit shows.

#include <exception>
#include <string>

namespace Toolkit {

std::string FailureReason(const std::exception& failure);

}  // namespace Toolkit

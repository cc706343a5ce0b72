#pragma once
// The diskette mode of kestrovane-cli (split or join with --diskettes=PLACE): the one FILE
// written onto or read from the diskettes in the drive at PLACE, asking for each on standard
// error and reading the answers from standard input. The status goes to standard output as it
// comes, the notes, questions and reasons to standard error.

#include "CommandLine.h"
#include "OutputStream.h"

// The exit status: 0 done, 1 failed or stopped (q, the end of the input), 128 + the signal
// when interrupted. The caller holds the run's interruption guard (Interruption.h), which
// only one may hold at a time. A stop that came only once all was done leaves it done:
// doneDespiteStop is then set, and the program ends with status 0, not by the signal.
int RunOnDiskettes(const Request& request, OutputStream& out, OutputStream& err, bool& doneDespiteStop);

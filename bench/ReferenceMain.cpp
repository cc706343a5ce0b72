// kestrovane-bench-reference: the split and the join done plainly on the POSIX calls, for the
// benchmark to measure kestrovane-cli against.
//   kestrovane-bench-reference split SOURCE OUTPUT_FOLDER
//   kestrovane-bench-reference join CONTAINER
// Exit status: 0 done, 1 failed (the failed call on standard error), 2 usage error.
#include <cstdio>
#include <exception>
#include <string>

#include "ReferenceRoutines.h"

namespace {

constexpr int ExitDone = 0;
constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;

constexpr const char* Usage =
    "Usage: kestrovane-bench-reference split SOURCE OUTPUT_FOLDER\n"
    "       kestrovane-bench-reference join CONTAINER\n";

}  // namespace

int main(int argc, char** argv)
{
    const std::string command = argc >= 2 ? argv[1] : "";
    const bool splitting = command == "split" && argc == 4;
    const bool joining = command == "join" && argc == 3;
    if (!splitting && !joining) {
        std::fputs(Usage, stderr);
        return ExitUsage;
    }
    try {
        if (splitting)
            BenchReference::SplitIntoPieces(argv[2], argv[3]);
        else
            BenchReference::JoinPieces(argv[2]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kestrovane-bench-reference: %s\n", error.what());
        return ExitFailed;
    }
    return ExitDone;
}

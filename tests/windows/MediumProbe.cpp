// kestrovane-medium-probe PLACE...: what the file layer finds at each place, a line each
// ("A: Mounted", "B: NoMedium", "C: NotRemovable", "Q: NoDrive", or "A: error: <reason>"), for
// diskette-drives-under-wine.sh, whose prefix has floppy drives set up for it.
#include <cstdio>
#include <exception>

#include "FileLayer.h"

namespace {

const char* NameOf(FileLayer::MediumState state)
{
    switch (state) {
    case FileLayer::MediumState::Mounted:
        return "Mounted";
    case FileLayer::MediumState::NothingMounted:
        return "NothingMounted";
    case FileLayer::MediumState::NoDrive:
        return "NoDrive";
    case FileLayer::MediumState::NotRemovable:
        return "NotRemovable";
    case FileLayer::MediumState::NoMedium:
        return "NoMedium";
    }
    return "?";
}

}  // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        try {
            std::printf("%s %s\n", argv[i], NameOf(FileLayer::MediumAt(argv[i])));
        } catch (const std::exception& failure) {
            std::printf("%s error: %s\n", argv[i], FileLayer::FailureReason(failure).c_str());
        }
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}

#include "FailureReason.h"

#include <new>

#include "FileLayer.h"
#include "ModKestrovane.h"

namespace ModKestrovane {

std::string FailureReason(const std::exception& failure)
{
    if (const auto* error = dynamic_cast<const FileLayer::RunTimeError*>(&failure)) {
        // The names as the host spells them: the ones a person knows.
        const std::string name = FileNameFromPath(error->Path());
        return FileLayer::HostSpelling(name.empty() ? error->Reason() : name + ": " + error->Reason());
    }
    if (dynamic_cast<const std::bad_alloc*>(&failure) != nullptr)
        return "not enough memory";
    return failure.what();
}

}  // namespace ModKestrovane

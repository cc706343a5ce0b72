#include "FileLayer.h"

#include <new>

namespace FileLayer {

namespace {

// The calls whose path is one a person gave in the host's form (a file chosen in a dialog, an
// argument, a folder for the pieces): named whole and as given, since any part of it may be at
// fault and its names are the host's already.
bool NamesAPathAsGiven(const std::string& operation)
{
    return operation == "WindowsPathFromHost" || operation == "WindowsPathFromCommandLine"
           || operation == "UseDesktopFolder";
}

}  // namespace

std::string FailureReason(const std::exception& failure)
{
    if (const auto* error = dynamic_cast<const RunTimeError*>(&failure)) {
        if (error->Path().empty())
            return HostSpelling(error->Reason());
        if (NamesAPathAsGiven(error->Operation()))
            return error->Path() + ": " + error->Reason();
        // A path of the program's own form: its last name is the file a person knows.
        const std::size_t separator = error->Path().rfind('\\');
        const std::string name = separator == std::string::npos ? error->Path() : error->Path().substr(separator + 1);
        return HostSpelling(name.empty() ? error->Reason() : name + ": " + error->Reason());
    }
    if (dynamic_cast<const std::bad_alloc*>(&failure) != nullptr)
        return "not enough memory";
    return failure.what();
}

}  // namespace FileLayer

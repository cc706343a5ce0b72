#include "MakeFolder.h"

#include "FileLayer.h"

namespace ModKestrovane {

using namespace FileLayer;

void MakeFolder(const std::string& path)
{
    if (CreateDirectoryA(path.c_str(), nullptr) != 0)
        return;
    const DWORD error = GetLastError();
    if (error != ERROR_ALREADY_EXISTS)
        throw RunTimeError("CreateDirectoryA", path, ErrorText(error), error);
    // The name is taken: by the folder of an earlier split, or by a file in its place.
    if (FileExists(path))
        throw RunTimeError("CreateDirectoryA", path, "a file, not a folder", error);
}

}  // namespace ModKestrovane

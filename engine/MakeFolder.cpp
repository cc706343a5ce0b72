#include "MakeFolder.h"

#include "FileLayer.h"

namespace ModKestrovane {

using namespace FileLayer;

namespace {

// What the name holds besides a folder: the listing tells a folder (one reached through a link
// too), an ordinary file (a hidden one as well) and anything else (a link that leads nowhere, a
// device, a pipe) apart. Throws naming the folder when it holds no folder.
void RefuseAnythingButAFolder(const std::string& path)
{
    WIN32_FIND_DATAA found;
    const HANDLE listing = FindFirstFileA(path.c_str(), &found);
    if (listing == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        throw RunTimeError("CreateDirectoryA", path, ErrorText(error), error);
    }
    FindClose(listing);
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return;
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) != 0)
        throw RunTimeError("CreateDirectoryA", path, "neither a folder nor a file: a link that leads nowhere, a device or a pipe",
                           ERROR_ALREADY_EXISTS);
    throw RunTimeError("CreateDirectoryA", path, "a file, not a folder", ERROR_ALREADY_EXISTS);
}

}  // namespace

void MakeFolder(const std::string& path)
{
    if (CreateDirectoryA(path.c_str(), nullptr) != 0)
        return;
    const DWORD error = GetLastError();
    if (error != ERROR_ALREADY_EXISTS)
        throw RunTimeError("CreateDirectoryA", path, ErrorText(error), error);
    // The name is taken: by the folder of an earlier split, or by something else in its place.
    RefuseAnythingButAFolder(path);
}

}  // namespace ModKestrovane

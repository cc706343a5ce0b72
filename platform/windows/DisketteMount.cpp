// Whether a diskette is in the drive at a place, for the diskette mode, and the system's own
// error boxes held back for the whole of a diskette run.
#include "FileLayer.h"

#include <windows.h>

#include <string>

#include "SystemError.h"

namespace FileLayer {

namespace {

// "A:" and "A:\" (either slash): the places that are a drive's root.
bool IsDriveRoot(const std::string& place)
{
    const bool letter = !place.empty() && ((place[0] >= 'A' && place[0] <= 'Z') || (place[0] >= 'a' && place[0] <= 'z'));
    return letter && place.size() >= 2 && place[1] == ':'
        && (place.size() == 2 || (place.size() == 3 && (place[2] == '\\' || place[2] == '/')));
}

// The errors of a drive that holds no diskette: a real drive answers ERROR_NOT_READY; a floppy
// drive of Wine that stands for a folder not there answers as a missing folder.
bool MeansNoMedium(::DWORD error)
{
    return error == ERROR_NOT_READY || error == ERROR_NO_MEDIA_IN_DRIVE || error == ERROR_PATH_NOT_FOUND
        || error == ERROR_FILE_NOT_FOUND;
}

// 0 when the drive at root holds a readable medium, else the system's reason.
::DWORD MediumError(const std::wstring& root)
{
    if (::GetVolumeInformationW(root.c_str(), nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0) == 0)
        return ::GetLastError();
    const ::DWORD attributes = ::GetFileAttributesW(root.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return ::GetLastError();
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? 0 : ERROR_PATH_NOT_FOUND;
}

}  // namespace

MediumState MediumAt(const std::string& folderPath)
{
    if (!IsDriveRoot(folderPath))
        return MediumState::NoDrive;
    // A drive letter and a colon: ASCII, the same in UTF-16.
    const std::wstring root{static_cast<wchar_t>(folderPath[0]), L':', L'\\'};
    const NoSystemErrorBoxes quietly;  // an empty drive asks no one to insert a diskette
    switch (::GetDriveTypeW(root.c_str())) {
    case DRIVE_REMOVABLE:
        break;
    case DRIVE_UNKNOWN:
    case DRIVE_NO_ROOT_DIR:
        return MediumState::NoDrive;
    default:
        return MediumState::NotRemovable;
    }
    const ::DWORD error = MediumError(root);
    if (error == 0)
        return MediumState::Mounted;
    if (MeansNoMedium(error))
        return MediumState::NoMedium;
    throw RunTimeError("MediumAt", folderPath, Windows::SystemErrorText(error), error);
}

bool MeansVolumeFull(DWORD error, bool roomKnown)
{
    return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL || (!roomKnown && error == ERROR_ACCESS_DENIED);
}

NoSystemErrorBoxes::NoSystemErrorBoxes()
{
    // The flags set before (no box for a crash, say) stay set.
    const ::UINT earlier = ::SetErrorMode(0);
    ::SetErrorMode(earlier | SEM_FAILCRITICALERRORS);
    m_earlierMode = earlier;
}

NoSystemErrorBoxes::~NoSystemErrorBoxes()
{
    ::SetErrorMode(m_earlierMode);
}

}  // namespace FileLayer

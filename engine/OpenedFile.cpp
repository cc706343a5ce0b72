#include "OpenedFile.h"

#include <cerrno>
#include <cstring>

namespace ModKestrovane {

using namespace FileLayer;

namespace {

struct OpenArguments {
    DWORD access;
    DWORD disposition;
};

OpenArguments ArgumentsFor(OpenFor purpose)
{
    switch (purpose) {
    case OpenFor::Reading:
        return {GENERIC_READ, OPEN_EXISTING};
    case OpenFor::HoldingSplit:
        return {GENERIC_READ, OPEN_ALWAYS};
    case OpenFor::HoldingJoin:
        return {GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING};
    case OpenFor::WritingNew:
        break;
    }
    return {GENERIC_READ | GENERIC_WRITE, CREATE_NEW};
}

}  // namespace

HANDLE OpenEngineFile(const std::string& path, OpenFor purpose)
{
    const OpenArguments arguments = ArgumentsFor(purpose);
    return CreateFileA(path.c_str(), arguments.access, 0, nullptr, arguments.disposition, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

OpenedFile::OpenedFile(const std::string& path, OpenFor purpose)
    : m_path(path)
    , m_handle(OpenEngineFile(path, purpose))
{
    if (m_handle == INVALID_HANDLE_VALUE)
        throw RunTimeError("CreateFileA", path, std::strerror(errno));
}

OpenedFile::~OpenedFile()
{
    Close();
}

void OpenedFile::Flush() const
{
    if (FlushFileBuffers(m_handle) == 0)
        throw RunTimeError("FlushFileBuffers", m_path, std::strerror(errno));
}

void OpenedFile::Close()
{
    if (m_handle != INVALID_HANDLE_VALUE)
        CloseHandle(m_handle);
    m_handle = INVALID_HANDLE_VALUE;
}

void OpenedFile::CloseWritten()
{
    const HANDLE handle = m_handle;
    m_handle = INVALID_HANDLE_VALUE;
    if (CloseHandle(handle) == 0)
        throw RunTimeError("CloseHandle", m_path, std::strerror(errno));
}

bool IsSameFile(HANDLE handle, const std::string& path)
{
    // Access 0 asks for the file's identity only, which no holder refuses.
    const HANDLE other = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
    if (other == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION held, named;
    const bool known = GetFileInformationByHandle(handle, &held) != 0 && GetFileInformationByHandle(other, &named) != 0;
    CloseHandle(other);
    return known && held.dwVolumeSerialNumber == named.dwVolumeSerialNumber
           && held.nFileIndexHigh == named.nFileIndexHigh && held.nFileIndexLow == named.nFileIndexLow;
}

}  // namespace ModKestrovane

/*
 * Wraps one file handle from opening to closing and turns failed system calls into exceptions that
 * carry the system's reason. A purpose picks the access, disposition and sharing in one table,
 * which the constructor and the identity check both use. The handle has one owner at a time:
 * moving hands it over, and the destructor closes whatever is still held.
 */
#include "OpenedFile.h"

#include <utility>

namespace ModKestrovane {

using namespace FileLayer;

namespace {

struct OpenArguments {
    DWORD access;
    DWORD disposition;
    // Zero shares nothing: while such a handle is open, other opens for reading, writing or
    // deleting are refused.
    DWORD share = 0;
};

OpenArguments ArgumentsFor(OpenFor purpose)
{
    switch (purpose) {
    case OpenFor::Reading:
        return {GENERIC_READ, OPEN_EXISTING};
    case OpenFor::ReadingFromMedium:
        return {GENERIC_READ, OPEN_EXISTING, FILE_SHARE_READ};
    case OpenFor::HoldingSplit:
        // OPEN_ALWAYS creates the file when it is missing and leaves the content of an existing
        // one alone.
        return {GENERIC_READ, OPEN_ALWAYS};
    case OpenFor::HoldingJoin:
        return {GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING};
    case OpenFor::WritingTemporary:
        return {GENERIC_READ | GENERIC_WRITE, CREATE_NEW, FILE_SHARE_DELETE};
    case OpenFor::WritingTemporaryReadBack:
        return {GENERIC_READ | GENERIC_WRITE, CREATE_NEW, FILE_SHARE_DELETE | FILE_SHARE_READ};
    case OpenFor::Identity:
        return {0, OPEN_EXISTING, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE};
    case OpenFor::WritingNew:
        break;
    }
    // CREATE_NEW fails when the name is taken, so no existing file is overwritten.
    return {GENERIC_READ | GENERIC_WRITE, CREATE_NEW};
}

HANDLE Open(const std::string& path, OpenFor purpose, HANDLE accessOf)
{
    const OpenArguments arguments = ArgumentsFor(purpose);
    return CreateFileA(path.c_str(), arguments.access, arguments.share, nullptr, arguments.disposition,
                       FILE_ATTRIBUTE_NORMAL, accessOf);
}

}  // namespace

void ThrowLastError(const char* operation, const std::string& path)
{
    // Read before anything else, since a later system call could replace the code.
    const DWORD error = GetLastError();
    throw RunTimeError(operation, path, ErrorText(error), error);
}

OpenedFile::OpenedFile(const std::string& path, OpenFor purpose, const std::string& knownAs, HANDLE accessOf)
    : m_path(path)
    , m_knownAs(knownAs.empty() ? path : knownAs)
    , m_handle(Open(path, purpose, accessOf))
{
    if (m_handle == INVALID_HANDLE_VALUE)
        ThrowLastError("CreateFileA", m_knownAs);
}

OpenedFile::OpenedFile(OpenedFile&& other) noexcept
    : m_path(std::move(other.m_path))
    , m_knownAs(std::move(other.m_knownAs))
    , m_handle(other.m_handle)
{
    // Without this both objects would close the same handle.
    other.m_handle = INVALID_HANDLE_VALUE;
}

OpenedFile::~OpenedFile()
{
    Close();
}

DWORD OpenedFile::ReadUpTo(void* buffer, DWORD length) const
{
    DWORD bytesRead = 0;
    if (ReadFile(m_handle, buffer, length, &bytesRead, nullptr) == 0)
        ThrowLastError("ReadFile", m_knownAs);
    // Fewer bytes than asked for, or 0 at the end of the file, is no error here; callers that need
    // them all compare the count, as AppendPiece does.
    return bytesRead;
}

void OpenedFile::WriteAll(const void* buffer, DWORD length) const
{
    DWORD bytesWritten = 0;
    if (WriteFile(m_handle, buffer, length, &bytesWritten, nullptr) == 0)
        ThrowLastError("WriteFile", m_knownAs);
    if (bytesWritten != length)  // the system took part and gave no reason for the rest
        throw RunTimeError("WriteFile", m_knownAs,
                           "only " + std::to_string(bytesWritten) + " of " + std::to_string(length) + " bytes were written");
}

void OpenedFile::Flush() const
{
    if (FlushFileBuffers(m_handle) == 0)
        ThrowLastError("FlushFileBuffers", m_knownAs);
}

void OpenedFile::Close()
{
    if (m_handle != INVALID_HANDLE_VALUE)
        CloseHandle(m_handle);
    // Makes a second call, or the destructor after it, do nothing.
    m_handle = INVALID_HANDLE_VALUE;
}

void OpenedFile::CloseWritten()
{
    const HANDLE handle = m_handle;
    // Given up before closing, so that when a failed close throws, the destructor does not close
    // the handle again.
    m_handle = INVALID_HANDLE_VALUE;
    if (CloseHandle(handle) == 0)
        ThrowLastError("CloseHandle", m_knownAs);
}

bool IsSameFile(HANDLE handle, const std::string& path)
{
    // Asks for neither read nor write access, so a file held open without sharing can still be
    // identified.
    const OpenArguments identity = ArgumentsFor(OpenFor::Identity);
    const HANDLE other = CreateFileA(path.c_str(), identity.access, identity.share, nullptr, identity.disposition,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
    if (other == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION held, named;
    // The fields are compared only when both queries succeeded; otherwise the answer is false.
    const bool known = GetFileInformationByHandle(handle, &held) != 0 && GetFileInformationByHandle(other, &named) != 0;
    CloseHandle(other);
    return known && held.dwVolumeSerialNumber == named.dwVolumeSerialNumber
           && held.nFileIndexHigh == named.nFileIndexHigh && held.nFileIndexLow == named.nFileIndexLow;
}

}  // namespace ModKestrovane

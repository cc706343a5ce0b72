#include "OpenedFile.h"

#include <cerrno>
#include <cstring>

namespace ModKestrovane {

using namespace FileLayer;

HANDLE OpenEngineFile(const std::string& path)
{
    return CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

OpenedFile::OpenedFile(const std::string& path)
    : m_handle(OpenEngineFile(path))
{
    if (m_handle == INVALID_HANDLE_VALUE)
        throw RunTimeError("CreateFileA", path, std::strerror(errno));
}

OpenedFile::~OpenedFile()
{
    Close();
}

void OpenedFile::Close()
{
    if (m_handle != INVALID_HANDLE_VALUE)
        CloseHandle(m_handle);
    m_handle = INVALID_HANDLE_VALUE;
}

}  // namespace ModKestrovane

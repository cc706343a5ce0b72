// The file helpers of TestFiles.h that the system does differently on Windows: the read-only
// attribute is the file system's own attribute.
#include "TestFiles.h"

#include <windows.h>

#include <stdexcept>

bool HostFileExists(const std::string& hostPath)
{
    return GetFileAttributesA(hostPath.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void MakeSparseFile(const std::string& hostPath, std::int64_t length)
{
    const HANDLE file = CreateFileA(hostPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot create " + hostPath);
    DWORD ignored = 0;
    DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &ignored, nullptr);  // where the disk can
    LARGE_INTEGER end{};
    end.QuadPart = length;
    const bool sized = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
    CloseHandle(file);
    if (!sized)
        throw std::runtime_error("cannot size " + hostPath);
}

void MakeReadOnly(const std::string& hostPath)
{
    const DWORD attributes = GetFileAttributesA(hostPath.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !SetFileAttributesA(hostPath.c_str(), attributes | FILE_ATTRIBUTE_READONLY))
        throw std::runtime_error("cannot make " + hostPath + " read-only");
}

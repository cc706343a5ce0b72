#pragma once
// Small helpers shared by the POSIX file calls and run-time library: file handles are file
// descriptors, the Windows read-only attribute is a mode without any write bit, and a file
// that another handle holds is one whose exclusive lock cannot be taken.

#include <sys/stat.h>

#include <cstdint>

#include "FileLayer.h"

namespace FileLayer::Posix {

inline HANDLE HandleFromDescriptor(int fd)
{
    return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(fd));
}

inline int DescriptorFromHandle(HANDLE handle)
{
    return static_cast<int>(reinterpret_cast<std::intptr_t>(handle));
}

inline bool IsReadOnly(const struct stat& status)
{
    return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

enum class Holding { Free, Held, Unknown };

// Whether another handle, in this process or another, holds the file at hostPath. Unknown when
// the check itself cannot be made (the file cannot be opened, no descriptor is left, ...):
// callers about to delete or replace the file must then refuse.
Holding HoldingOf(const char* hostPath);

}  // namespace FileLayer::Posix

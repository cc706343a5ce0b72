#pragma once
// Small helpers shared by the POSIX file calls and run-time library: file handles are file
// descriptors, and the Windows read-only attribute is a mode without any write bit.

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

}  // namespace FileLayer::Posix

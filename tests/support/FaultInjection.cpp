#include "FaultInjection.h"

#include <sys/types.h>

#include <cerrno>

extern "C" {
ssize_t __real_read(int fd, void* buffer, std::size_t count);
ssize_t __real_write(int fd, const void* buffer, std::size_t count);
ssize_t __wrap_read(int fd, void* buffer, std::size_t count);
ssize_t __wrap_write(int fd, const void* buffer, std::size_t count);
}

namespace {

IoFault g_fault = IoFault::None;
int g_skip = 0;

bool Strikes(int fd, IoFault first, IoFault second)
{
    if (fd <= 2 || (g_fault != first && g_fault != second))
        return false;
    if (g_skip > 0) {
        --g_skip;
        return false;
    }
    return true;
}

}  // namespace

ScopedIoFault::ScopedIoFault(IoFault fault, int skip)
{
    g_fault = fault;
    g_skip = skip;
}

ScopedIoFault::~ScopedIoFault()
{
    g_fault = IoFault::None;
}

ssize_t __wrap_read(int fd, void* buffer, std::size_t count)
{
    if (Strikes(fd, IoFault::ReadFails, IoFault::ReadEndsEarly)) {
        if (g_fault == IoFault::ReadEndsEarly)
            return 0;
        errno = EIO;
        return -1;
    }
    return __real_read(fd, buffer, count);
}

ssize_t __wrap_write(int fd, const void* buffer, std::size_t count)
{
    if (Strikes(fd, IoFault::WriteFails, IoFault::WriteShort)) {
        if (g_fault == IoFault::WriteShort)
            return __real_write(fd, buffer, count / 2);
        errno = ENOSPC;
        return -1;
    }
    return __real_write(fd, buffer, count);
}

#pragma once
// Faults in read(2) and write(2) on files, armed by a test and disarmed by the guard's end.
// Standard input, output and error are never touched.

#include <cstddef>

enum class IoFault {
    None,
    ReadFails,      // read returns -1 with EIO
    ReadEndsEarly,  // read returns 0, as at the end of the file
    WriteFails,     // write returns -1 with ENOSPC
    WriteShort,     // write writes half of what it was asked and says so
};

// Arms a fault that strikes on the (skip + 1)-th matching call and on every one after it.
class ScopedIoFault {
public:
    ScopedIoFault(IoFault fault, int skip = 0);
    ~ScopedIoFault();
    ScopedIoFault(const ScopedIoFault&) = delete;
    ScopedIoFault& operator=(const ScopedIoFault&) = delete;
};

#pragma once
// Memory that starts on a page boundary, for the buffers the engine copies through: the kernel
// copies into a buffer that starts a few bytes past a page at about half the speed. One
// implementation per operating system: the aligned operator new on POSIX, the system's own
// page allocator (VirtualAlloc) on Windows, whose msvcrt.dll has no aligned allocation before
// Windows XP.

#include <cstddef>

namespace FileLayer {

inline constexpr std::size_t PageBytes = 4096;

// At least size bytes, starting on a page boundary. Throws std::bad_alloc when there is no room.
void* AllocatePages(std::size_t size);

// Gives back what AllocatePages gave; nothing for a null pointer.
void FreePages(void* pages) noexcept;

}  // namespace FileLayer

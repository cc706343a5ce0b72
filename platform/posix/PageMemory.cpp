/*
 * Allocates and frees PageBytes-aligned blocks through C++'s aligned array operators.
 */
#include "PageMemory.h"

#include <new>

namespace FileLayer {

void* AllocatePages(std::size_t size)
{
    // Failure throws std::bad_alloc; null is never returned.
    return ::operator new[](size, std::align_val_t{PageBytes});
}

void FreePages(void* pages) noexcept
{
    ::operator delete[](pages, std::align_val_t{PageBytes});
}

}  // namespace FileLayer

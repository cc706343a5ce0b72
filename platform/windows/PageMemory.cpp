// Pages from VirtualAlloc, which every Windows has: its memory starts on a page boundary, as the
// aligned operator new's would (which rests on _aligned_malloc, missing from Windows 2000).
#include "PageMemory.h"

#include <windows.h>

#include <new>

namespace FileLayer {

void* AllocatePages(std::size_t size)
{
    void* pages = ::VirtualAlloc(nullptr, size == 0 ? 1 : size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (pages == nullptr)
        throw std::bad_alloc();
    return pages;
}

void FreePages(void* pages) noexcept
{
    if (pages != nullptr)
        ::VirtualFree(pages, 0, MEM_RELEASE);  // fails only for what it never gave
}

}  // namespace FileLayer

#pragma once
// A buffer that a split or a join copies through. A split has three, the digests' (see
// BackgroundDigest.h): piece 1's, kept until it is written last, and two that the other pieces
// take in turn; a join with a checksum file has two in turn, the digests' too, and one without
// it a single buffer of its own. Each starts on a page boundary: the kernel copies into a buffer
// that starts a few bytes past a page at about half the speed.

#include <cstddef>
#include <memory>

#include "PageMemory.h"

namespace ModKestrovane {

class CopyBuffer {
public:
    explicit CopyBuffer(std::size_t size)
        : m_bytes(static_cast<unsigned char*>(FileLayer::AllocatePages(size)))
    {
    }

    unsigned char* Data() const { return m_bytes.get(); }

private:
    struct Release {
        void operator()(unsigned char* bytes) const { FileLayer::FreePages(bytes); }
    };
    std::unique_ptr<unsigned char[], Release> m_bytes;
};

}  // namespace ModKestrovane

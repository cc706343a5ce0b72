#pragma once
// SHA-256 as FIPS 180-4 defines it, in this program's own code, for the systems whose library
// has none: Windows 2000 and XP before SP3, whose CryptoAPI lacks the AES provider that brought
// it. Slower than the systems' own (no SHA instructions), and the same digest for the same bytes.

#include <array>
#include <cstddef>
#include <cstdint>

namespace FileLayer {

class OwnSha256 {
public:
    OwnSha256() { Start(); }

    void Update(const void* bytes, std::size_t count);

    // The digest of every byte given since construction or since the last Finish; the object
    // then starts over, empty.
    std::array<unsigned char, 32> Finish();

private:
    void Start();
    void Block(const unsigned char* block);

    std::array<std::uint32_t, 8> m_hash{};
    std::array<unsigned char, 64> m_pending{};
    std::size_t m_pendingCount = 0;
    std::uint64_t m_length = 0;  // in bytes; the standard counts bits, modulo 2^64
};

}  // namespace FileLayer

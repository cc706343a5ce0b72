/*
 * Computes a SHA-256 digest from input given in pieces of any length. Update cuts the bytes into
 * 64-byte blocks, hands each to Block, which folds it into m_hash, and keeps the remainder in
 * m_pending for the next call. Finish sends the padding through Update as well, so the last block
 * takes the same path, then writes m_hash out as bytes and calls Start. Between calls
 * m_pendingCount stays below 64.
 */
#include "OwnSha256.h"

#include <cstring>

namespace FileLayer {

namespace {

// The first 32 bits of the fractional parts of the cube roots of the first 64 primes (4.2.2).
constexpr std::uint32_t RoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

// The first 32 bits of the fractional parts of the square roots of the first 8 primes (5.3.3).
constexpr std::uint32_t InitialHash[8] = {
    0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19,
};

// n must lie from 1 to 31: at 0 or 32 one of the shifts would be by the full width, which is
// undefined.
constexpr std::uint32_t RotateRight(std::uint32_t x, int n)
{
    return (x >> n) | (x << (32 - n));
}

// The functions of 4.1.2.
constexpr std::uint32_t Choose(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return (x & y) ^ (~x & z); }
constexpr std::uint32_t Majority(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return (x & y) ^ (x & z) ^ (y & z); }
constexpr std::uint32_t BigSigma0(std::uint32_t x) { return RotateRight(x, 2) ^ RotateRight(x, 13) ^ RotateRight(x, 22); }
constexpr std::uint32_t BigSigma1(std::uint32_t x) { return RotateRight(x, 6) ^ RotateRight(x, 11) ^ RotateRight(x, 25); }
constexpr std::uint32_t SmallSigma0(std::uint32_t x) { return RotateRight(x, 7) ^ RotateRight(x, 18) ^ (x >> 3); }
constexpr std::uint32_t SmallSigma1(std::uint32_t x) { return RotateRight(x, 17) ^ RotateRight(x, 19) ^ (x >> 10); }

}  // namespace

void OwnSha256::Start()
{
    std::memcpy(m_hash.data(), InitialHash, sizeof InitialHash);
    // The old bytes in m_pending may stay: a count of 0 lets the next ones overwrite them.
    m_pendingCount = 0;
    m_length = 0;
}

// One 512-bit block (6.2.2), its words big-endian.
void OwnSha256::Block(const unsigned char* block)
{
    std::uint32_t schedule[64];
    for (int t = 0; t < 16; ++t)
        schedule[t] = static_cast<std::uint32_t>(block[4 * t]) << 24 | static_cast<std::uint32_t>(block[4 * t + 1]) << 16
                      | static_cast<std::uint32_t>(block[4 * t + 2]) << 8 | static_cast<std::uint32_t>(block[4 * t + 3]);
    // Each later word mixes four earlier ones, the furthest 16 back, so they are made in ascending
    // order; the sums wrap modulo 2^32.
    for (int t = 16; t < 64; ++t)
        schedule[t] = SmallSigma1(schedule[t - 2]) + schedule[t - 7] + SmallSigma0(schedule[t - 15]) + schedule[t - 16];

    std::uint32_t a = m_hash[0], b = m_hash[1], c = m_hash[2], d = m_hash[3];
    std::uint32_t e = m_hash[4], f = m_hash[5], g = m_hash[6], h = m_hash[7];
    for (int t = 0; t < 64; ++t) {
        const std::uint32_t first = h + BigSigma1(e) + Choose(e, f, g) + RoundConstants[t] + schedule[t];
        const std::uint32_t second = BigSigma0(a) + Majority(a, b, c);
        // Shifted from h down to a, so that each variable is read before it is overwritten.
        h = g;
        g = f;
        f = e;
        e = d + first;
        d = c;
        c = b;
        b = a;
        a = first + second;
    }
    m_hash[0] += a, m_hash[1] += b, m_hash[2] += c, m_hash[3] += d;
    m_hash[4] += e, m_hash[5] += f, m_hash[6] += g, m_hash[7] += h;
}

void OwnSha256::Update(const void* bytes, std::size_t count)
{
    const auto* next = static_cast<const unsigned char*>(bytes);
    m_length += count;
    if (m_pendingCount > 0) {
        // With 60 bytes pending and 10 given, 4 complete the block and the other 6 become the new
        // pending bytes.
        const std::size_t taken = count < 64 - m_pendingCount ? count : 64 - m_pendingCount;
        std::memcpy(m_pending.data() + m_pendingCount, next, taken);
        m_pendingCount += taken;
        next += taken;
        count -= taken;
        if (m_pendingCount < 64)
            return;
        Block(m_pending.data());
        m_pendingCount = 0;
    }
    // Whole blocks are read straight from the caller's buffer, without a copy.
    for (; count >= 64; next += 64, count -= 64)
        Block(next);
    if (count > 0)
        std::memcpy(m_pending.data(), next, count);
    m_pendingCount = count;
}

// The padding of 5.1.1: a one bit, zeros, and the length in bits in the last 64 bits of a block.
std::array<unsigned char, 32> OwnSha256::Finish()
{
    // Taken before the Update below, which adds the padding to m_length.
    const std::uint64_t bits = m_length * 8;
    unsigned char padding[72] = {0x80};
    // The length must end a block: 3 pending bytes give 53, and 3 + 53 + 8 is 64. From 56 pending
    // bytes on it goes into a further block: 56 gives 64, the largest case, which with the 8
    // length bytes fills all 72 of padding.
    const std::size_t zeros = (m_pendingCount < 56 ? 56 : 120) - m_pendingCount;
    for (int i = 0; i < 8; ++i)
        padding[zeros + static_cast<std::size_t>(i)] = static_cast<unsigned char>(bits >> (56 - 8 * i));
    Update(padding, zeros + 8);

    std::array<unsigned char, 32> digest{};
    for (std::size_t i = 0; i < 8; ++i)
        for (std::size_t j = 0; j < 4; ++j)
            digest[4 * i + j] = static_cast<unsigned char>(m_hash[i] >> (24 - 8 * j));
    Start();
    return digest;
}

}  // namespace FileLayer

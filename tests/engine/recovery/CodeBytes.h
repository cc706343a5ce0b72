#pragma once
// What the recovery code's tests share: buffers of random bytes, the pointers the code takes,
// and the code computed the slow way, straight from its definition, with nothing of the
// arithmetic under test.

#include <cstddef>
#include <random>
#include <vector>

namespace RecoveryTesting {

using Bytes = std::vector<unsigned char>;

inline Bytes RandomBytes(std::mt19937& random, std::size_t length)
{
    Bytes bytes(length);
    for (unsigned char& byte : bytes)
        byte = static_cast<unsigned char>(random());
    return bytes;
}

inline std::vector<const unsigned char*> Sources(const std::vector<Bytes>& buffers)
{
    std::vector<const unsigned char*> pointers;
    for (const Bytes& buffer : buffers)
        pointers.push_back(buffer.data());
    return pointers;
}

inline std::vector<unsigned char*> Outputs(std::vector<Bytes>& buffers)
{
    std::vector<unsigned char*> pointers;
    for (Bytes& buffer : buffers)
        pointers.push_back(buffer.data());
    return pointers;
}

// The carry-less product reduced by x^8 + x^4 + x^3 + x^2 + 1.
inline unsigned char SlowProduct(unsigned a, unsigned b)
{
    unsigned product = 0;
    for (; b != 0; b >>= 1) {
        if (b & 1)
            product ^= a;
        a <<= 1;
        if (a & 0x100)
            a ^= 0x11D;
    }
    return static_cast<unsigned char>(product);
}

// The one element whose product with a is 1.
inline unsigned char SlowInverse(unsigned a)
{
    for (unsigned b = 1; b < 256; ++b)
        if (SlowProduct(a, b) == 1)
            return static_cast<unsigned char>(b);
    return 0;
}

// Recovery pieces 1..K of pieces each padded with zero bytes to `capacity`: recovery piece j
// holds at offset b the sum over i = 1..n of c(j, i) * piece_i[b],
// c(j, i) = 1 / ((n + j - 1) XOR (i - 1)).
inline std::vector<Bytes> RecoveryByTheFormula(const std::vector<Bytes>& pieces, int recoveryPieces, std::size_t capacity)
{
    const unsigned n = static_cast<unsigned>(pieces.size());
    std::vector<Bytes> recovery;
    for (unsigned j = 1; j <= static_cast<unsigned>(recoveryPieces); ++j) {
        Bytes sum(capacity);
        for (unsigned i = 1; i <= n; ++i) {
            const unsigned char c = SlowInverse((n + j - 1) ^ (i - 1));
            const Bytes& piece = pieces[i - 1];
            for (std::size_t b = 0; b < piece.size(); ++b)
                sum[b] ^= SlowProduct(c, piece[b]);
        }
        recovery.push_back(sum);
    }
    return recovery;
}

}  // namespace RecoveryTesting

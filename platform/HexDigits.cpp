/*
 * Spells a SHA-256 digest as text, two lower-case digits for each byte.
 */
#include "Sha256.h"

namespace FileLayer {

std::string HexDigits(const Sha256Digest& digest)
{
    static constexpr char Digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * digest.size());
    for (const unsigned char byte : digest) {
        // The high half goes first: 0x3a gives "3a".
        text += Digits[byte >> 4];
        text += Digits[byte & 0xf];
    }
    return text;
}

}  // namespace FileLayer

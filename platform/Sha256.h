#pragma once
// SHA-256 from the system's own library, one implementation per operating system, chosen in CMake:
//   posix/Sha256.cpp    OpenSSL's libcrypto, through its EVP digest interface
//   windows/Sha256.cpp  the system's CryptoAPI (advapi32.dll), as Windows XP SP3 has it
// Both give the same digest for the same bytes; every library call is checked, and a failure
// throws RunTimeError naming the call. The library's headers stay out of this one.

#include <array>
#include <cstddef>
#include <memory>
#include <string>

namespace FileLayer {

inline constexpr std::size_t Sha256Length = 32;
using Sha256Digest = std::array<unsigned char, Sha256Length>;

// An incremental digest: bytes go in with Update, in as many calls of any length as suit the
// caller, and Finish gives the digest of all of them. One object is used by one thread at a time.
class Sha256 {
public:
    Sha256();
    ~Sha256();

    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void Update(const void* bytes, std::size_t count);

    // The digest of every byte given since construction or since the last Finish; the object
    // then starts over, empty, ready for the next digest.
    Sha256Digest Finish();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// The 64 lower-case hexadecimal digits of a digest, as sha256sum prints them.
std::string HexDigits(const Sha256Digest& digest);

}  // namespace FileLayer

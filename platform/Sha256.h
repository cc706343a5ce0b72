#pragma once
// SHA-256 from the system's own library, one implementation per operating system, chosen in CMake:
//   posix/Sha256.cpp    OpenSSL's libcrypto, through its EVP digest interface
//   windows/Sha256.cpp  the system's CryptoAPI (advapi32.dll), from Windows XP SP3 on; on
//                       Windows 2000 and XP before SP3, whose CryptoAPI has no SHA-256, this
//                       program's own code (OwnSha256.h)
// All give the same digest for the same bytes; every library call is checked, and a failure
// throws RunTimeError naming the call. The library's headers stay out of this one.

#include <array>
#include <cstddef>
#include <memory>
#include <string>

namespace FileLayer {

inline constexpr std::size_t Sha256Length = 32;
using Sha256Digest = std::array<unsigned char, Sha256Length>;

// Where a digest is made: by the system's library where it has SHA-256, else by the program's
// own code; or by the program's own code always, so that tests can hold it to the system's on
// every system, also where the system has one.
enum class Sha256Source { SystemWhereItHasOne, OwnCode };

// An incremental digest: bytes go in with Update, in as many calls of any length as suit the
// caller, and Finish gives the digest of all of them. One object is used by one thread at a time.
class Sha256 {
public:
    explicit Sha256(Sha256Source source = Sha256Source::SystemWhereItHasOne);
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

// The digest of bytes held whole in memory.
Sha256Digest Sha256Of(const void* bytes, std::size_t count);

// The 64 lower-case hexadecimal digits of a digest, as sha256sum prints them.
std::string HexDigits(const Sha256Digest& digest);

}  // namespace FileLayer

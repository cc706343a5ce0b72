// SHA-256 through the system's CryptoAPI (advapi32.dll): its AES provider has SHA-256 on every
// Windows from XP SP3 on, so nothing has to travel with the program. A hash object gives its
// value once, so Finish makes a new one for the next digest.
#include "Sha256.h"

// Before <windows.h>, whose macros have the names of the file layer's constants.
#include "FileLayer.h"

#include <windows.h>

#include <wincrypt.h>

#include <algorithm>
#include <limits>

#include "SystemError.h"

namespace FileLayer {

namespace {

constexpr const char* AlgorithmName = "SHA-256";

[[noreturn]] void ThrowLastError(const char* call)
{
    const ::DWORD error = ::GetLastError();
    throw RunTimeError(call, AlgorithmName, Windows::SystemErrorText(error), error);
}

}  // namespace

struct Sha256::State {
    HCRYPTPROV provider = 0;
    HCRYPTHASH hash = 0;

    State()
    {
        // No key container: a digest needs no key, and none is made or opened.
        if (!::CryptAcquireContextA(&provider, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT))
            ThrowLastError("CryptAcquireContextA");
        try {
            Start();
        } catch (...) {
            ::CryptReleaseContext(provider, 0);
            throw;
        }
    }

    // Destroying a hash or releasing the provider frees memory only: nothing is lost if it fails.
    ~State()
    {
        if (hash != 0)
            ::CryptDestroyHash(hash);
        ::CryptReleaseContext(provider, 0);
    }

    void Start()
    {
        if (!::CryptCreateHash(provider, CALG_SHA_256, 0, 0, &hash)) {
            hash = 0;
            ThrowLastError("CryptCreateHash");
        }
    }
};

Sha256::Sha256()
    : m_state(std::make_unique<State>())
{
}

Sha256::~Sha256() = default;

void Sha256::Update(const void* bytes, std::size_t count)
{
    // CryptHashData takes a DWORD count: a longer run goes in several calls.
    const auto* next = static_cast<const BYTE*>(bytes);
    while (count > 0) {
        const auto part = static_cast<::DWORD>(std::min<std::size_t>(count, std::numeric_limits<::DWORD>::max()));
        if (!::CryptHashData(m_state->hash, next, part, 0))
            ThrowLastError("CryptHashData");
        next += part;
        count -= part;
    }
}

Sha256Digest Sha256::Finish()
{
    Sha256Digest result;
    ::DWORD length = static_cast<::DWORD>(result.size());
    if (!::CryptGetHashParam(m_state->hash, HP_HASHVAL, result.data(), &length, 0))
        ThrowLastError("CryptGetHashParam");
    if (length != Sha256Length)
        throw RunTimeError("CryptGetHashParam", AlgorithmName,
                           "gave " + std::to_string(length) + " bytes instead of 32");
    const bool destroyed = ::CryptDestroyHash(m_state->hash) != 0;
    m_state->hash = 0;
    if (!destroyed)
        ThrowLastError("CryptDestroyHash");
    m_state->Start();
    return result;
}

}  // namespace FileLayer

// SHA-256 through the system's CryptoAPI (advapi32.dll), whose AES provider has it on every
// Windows from XP SP3 on, so nothing has to travel with the program; on the systems before, whose
// CryptoAPI has no such provider (Windows 2000, XP before SP3), through the program's own code
// (OwnSha256.h). A hash object gives its value once, so Finish makes a new one for the next digest.
#include "Sha256.h"

// Before <windows.h>, whose macros have the names of the file layer's constants.
#include "FileLayer.h"

#include <windows.h>

#include <wincrypt.h>

#include <algorithm>
#include <limits>
#include <optional>

#include "OwnSha256.h"
#include "SystemError.h"

namespace FileLayer {

namespace {

constexpr const char* AlgorithmName = "SHA-256";

// The system's numbers for the AES provider and its SHA-256, which the headers show only to a
// program for XP SP3 and later: the provider came with it.
constexpr ::DWORD ProviderWithSha256 = 24;           // PROV_RSA_AES
constexpr ALG_ID Sha256Algorithm = 0x0000800c;       // CALG_SHA_256: ALG_CLASS_HASH | ALG_SID_SHA_256

[[noreturn]] void ThrowLastError(const char* call)
{
    const ::DWORD error = ::GetLastError();
    throw RunTimeError(call, AlgorithmName, Windows::SystemErrorText(error), error);
}

}  // namespace

struct Sha256::State {
    HCRYPTPROV provider = 0;  // none where the program's own code digests
    HCRYPTHASH hash = 0;
    std::optional<OwnSha256> own;

    explicit State(Sha256Source source)
    {
        // No key container: a digest needs no key, and none is made or opened. A system without
        // the provider (NTE_PROV_TYPE_NOT_DEF, NTE_KEYSET_NOT_DEF, ...) or whose provider has no
        // SHA-256 (NTE_BAD_ALGID) digests with the program's own code.
        if (source == Sha256Source::OwnCode
            || !::CryptAcquireContextA(&provider, nullptr, nullptr, ProviderWithSha256, CRYPT_VERIFYCONTEXT)) {
            provider = 0;
            own.emplace();
            return;
        }
        if (!::CryptCreateHash(provider, Sha256Algorithm, 0, 0, &hash)) {
            hash = 0;
            ::CryptReleaseContext(provider, 0);
            provider = 0;
            own.emplace();
        }
    }

    // Destroying a hash or releasing the provider frees memory only: nothing is lost if it fails.
    ~State()
    {
        if (hash != 0)
            ::CryptDestroyHash(hash);
        if (provider != 0)
            ::CryptReleaseContext(provider, 0);
    }

    State(const State&) = delete;
    State& operator=(const State&) = delete;

    void Start()
    {
        if (!::CryptCreateHash(provider, Sha256Algorithm, 0, 0, &hash)) {
            hash = 0;
            ThrowLastError("CryptCreateHash");
        }
    }
};

Sha256::Sha256(Sha256Source source)
    : m_state(std::make_unique<State>(source))
{
}

Sha256::~Sha256() = default;

void Sha256::Update(const void* bytes, std::size_t count)
{
    if (m_state->own) {
        m_state->own->Update(bytes, count);
        return;
    }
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
    if (m_state->own)
        return m_state->own->Finish();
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

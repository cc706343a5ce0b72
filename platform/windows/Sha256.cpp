// SHA-256 through the system's Cryptography API: Next Generation (bcrypt.dll, Windows Vista and
// later), so that nothing has to travel with the program. A hash object cannot be reused on
// Windows 7 (BCRYPT_HASH_REUSABLE_FLAG came with Windows 8), so Finish makes a new one.
#include "Sha256.h"

// Before <windows.h>, whose macros have the names of the file layer's constants.
#include "FileLayer.h"

#include <windows.h>

#include <bcrypt.h>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace FileLayer {

namespace {

constexpr const char* AlgorithmName = "SHA-256";

bool Succeeded(NTSTATUS status) { return status >= 0; }

[[noreturn]] void ThrowStatus(const char* call, NTSTATUS status)
{
    char text[32];
    std::snprintf(text, sizeof text, "NTSTATUS 0x%08lX", static_cast<unsigned long>(status));
    throw RunTimeError(call, AlgorithmName, text);
}

}  // namespace

struct Sha256::State {
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    BCRYPT_HASH_HANDLE hash = nullptr;

    State()
    {
        const NTSTATUS opened = ::BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0);
        if (!Succeeded(opened))
            ThrowStatus("BCryptOpenAlgorithmProvider", opened);
        try {
            Start();
        } catch (...) {
            ::BCryptCloseAlgorithmProvider(algorithm, 0);
            throw;
        }
    }

    // Destroying a hash or closing the provider frees memory only: nothing is lost if it fails.
    ~State()
    {
        if (hash != nullptr)
            ::BCryptDestroyHash(hash);
        ::BCryptCloseAlgorithmProvider(algorithm, 0);
    }

    // The system allocates the hash object itself when given none (Windows 7 and later).
    void Start()
    {
        const NTSTATUS created = ::BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0);
        if (!Succeeded(created)) {
            hash = nullptr;
            ThrowStatus("BCryptCreateHash", created);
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
    // BCryptHashData takes a ULONG count: a longer run goes in several calls.
    auto* next = static_cast<unsigned char*>(const_cast<void*>(bytes));
    while (count > 0) {
        const ULONG part = static_cast<ULONG>(std::min<std::size_t>(count, std::numeric_limits<ULONG>::max()));
        const NTSTATUS hashed = ::BCryptHashData(m_state->hash, next, part, 0);
        if (!Succeeded(hashed))
            ThrowStatus("BCryptHashData", hashed);
        next += part;
        count -= part;
    }
}

Sha256Digest Sha256::Finish()
{
    Sha256Digest result;
    const NTSTATUS finished = ::BCryptFinishHash(m_state->hash, result.data(), static_cast<ULONG>(result.size()), 0);
    if (!Succeeded(finished))
        ThrowStatus("BCryptFinishHash", finished);
    const NTSTATUS destroyed = ::BCryptDestroyHash(m_state->hash);
    m_state->hash = nullptr;
    if (!Succeeded(destroyed))
        ThrowStatus("BCryptDestroyHash", destroyed);
    m_state->Start();
    return result;
}

}  // namespace FileLayer

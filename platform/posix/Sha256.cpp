// SHA-256 through OpenSSL's EVP interface, which uses the processor's SHA instructions where
// there are some.
#include "Sha256.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <algorithm>

#include "FileLayer.h"
#include "OwnSha256.h"

namespace FileLayer {

namespace {

constexpr const char* AlgorithmName = "SHA-256";

// The text of libcrypto's oldest queued error, which names the reason, and the queue emptied
// so that the next failure does not report this one.
std::string LibraryErrorText()
{
    const unsigned long error = ::ERR_get_error();
    ::ERR_clear_error();
    if (error == 0)
        return "libcrypto gave no reason";
    char text[256];
    ::ERR_error_string_n(error, text, sizeof text);
    return text;
}

[[noreturn]] void ThrowLibraryError(const char* call)
{
    throw RunTimeError(call, AlgorithmName, LibraryErrorText());
}

}  // namespace

struct Sha256::State {
    struct FreeContext {
        void operator()(EVP_MD_CTX* contextToFree) const { ::EVP_MD_CTX_free(contextToFree); }
    };
    std::unique_ptr<EVP_MD_CTX, FreeContext> context;  // none when the program's own code digests
    OwnSha256 own;

    void Start()
    {
        if (::EVP_DigestInit_ex(context.get(), ::EVP_sha256(), nullptr) != 1)
            ThrowLibraryError("EVP_DigestInit_ex");
    }
};

Sha256::Sha256(Sha256Source source)
    : m_state(std::make_unique<State>())
{
    if (source == Sha256Source::OwnCode)
        return;
    m_state->context.reset(::EVP_MD_CTX_new());
    if (!m_state->context)
        ThrowLibraryError("EVP_MD_CTX_new");
    m_state->Start();
}

Sha256::~Sha256() = default;

void Sha256::Update(const void* bytes, std::size_t count)
{
    if (!m_state->context) {
        m_state->own.Update(bytes, count);
        return;
    }
    if (::EVP_DigestUpdate(m_state->context.get(), bytes, count) != 1)
        ThrowLibraryError("EVP_DigestUpdate");
}

Sha256Digest Sha256::Finish()
{
    if (!m_state->context)
        return m_state->own.Finish();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (::EVP_DigestFinal_ex(m_state->context.get(), digest, &length) != 1)
        ThrowLibraryError("EVP_DigestFinal_ex");
    if (length != Sha256Length)
        throw RunTimeError("EVP_DigestFinal_ex", AlgorithmName,
                           "gave " + std::to_string(length) + " bytes instead of 32");
    m_state->Start();
    Sha256Digest result;
    std::copy_n(digest, Sha256Length, result.begin());
    return result;
}

}  // namespace FileLayer

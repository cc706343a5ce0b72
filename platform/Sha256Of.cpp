/*
 * Digests one buffer through a temporary Sha256: one Update, then Finish.
 */
#include "Sha256.h"

namespace FileLayer {

Sha256Digest Sha256Of(const void* bytes, std::size_t count)
{
    Sha256 digest;
    digest.Update(bytes, count);
    return digest.Finish();
}

}  // namespace FileLayer

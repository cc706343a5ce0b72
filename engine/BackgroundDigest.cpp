#include "BackgroundDigest.h"

#include <stdexcept>

namespace ModKestrovane {

int BackgroundDigest::Hash(const unsigned char* bytes, std::size_t count)
{
    if (m_finished)
        throw std::logic_error("BackgroundDigest::Hash after Finish");
    m_pieces.Add(bytes, count, true);
    m_wholeFile.Add(bytes, count, false);
    return ++m_pieceCount;
}

FileLayer::Sha256Digest BackgroundDigest::WaitUntilHashed(int pieceNumber)
{
    if (pieceNumber < 1 || pieceNumber > m_pieceCount)
        throw std::logic_error("BackgroundDigest::WaitUntilHashed of a piece never given");
    const auto jobCount = static_cast<std::size_t>(pieceNumber);
    m_pieces.WaitUntilDone(jobCount);
    m_wholeFile.WaitUntilDone(jobCount);
    return m_pieces.Finished(jobCount - 1);
}

SetDigests BackgroundDigest::Finish()
{
    if (m_finished)
        throw std::logic_error("BackgroundDigest::Finish twice");
    m_finished = true;
    const auto jobCount = static_cast<std::size_t>(m_pieceCount);
    m_pieces.WaitUntilDone(jobCount);
    m_wholeFile.WaitUntilDone(jobCount);
    return {m_pieces.AllFinished(), m_wholeFile.DigestWhenDone().Finish()};
}

}  // namespace ModKestrovane

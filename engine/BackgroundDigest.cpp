#include "BackgroundDigest.h"

#include <stdexcept>

namespace ModKestrovane {

void BackgroundDigest::PieceAndWholeFile::Update(const void* bytes, std::size_t count)
{
    constexpr std::size_t Slice = 64 * 1024;  // well inside the processor's nearest caches
    const auto* slice = static_cast<const unsigned char*>(bytes);
    for (std::size_t left = count; left > 0;) {
        const std::size_t length = left < Slice ? left : Slice;
        piece.Update(slice, length);
        wholeFile.Update(slice, length);
        slice += length;
        left -= length;
    }
}

int BackgroundDigest::Hash(const unsigned char* bytes, std::size_t count)
{
    if (m_finished)
        throw std::logic_error("BackgroundDigest::Hash after Finish");
    m_lane.Add(bytes, count, true);
    return ++m_pieceCount;
}

FileLayer::Sha256Digest BackgroundDigest::WaitUntilHashed(int pieceNumber)
{
    if (pieceNumber < 1 || pieceNumber > m_pieceCount)
        throw std::logic_error("BackgroundDigest::WaitUntilHashed of a piece never given");
    const auto jobCount = static_cast<std::size_t>(pieceNumber);
    m_lane.WaitUntilDone(jobCount);
    return m_lane.Finished(jobCount - 1);
}

SetDigests BackgroundDigest::Finish()
{
    if (m_finished)
        throw std::logic_error("BackgroundDigest::Finish twice");
    m_finished = true;
    m_lane.WaitUntilDone(static_cast<std::size_t>(m_pieceCount));
    return {m_lane.AllFinished(), m_lane.DigestWhenDone().wholeFile.Finish()};
}

}  // namespace ModKestrovane

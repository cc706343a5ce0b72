/*
 * Hashes a sequence of buffers on two lanes at once, one digest per piece and one over all of
 * them. The caller alternates FreeBuffer with Hash or HashAndKeep and calls Finish once; m_filling
 * carries the buffer from one call to the next. Hashing without a buffer, or any of these calls
 * after Finish, throws std::logic_error.
 */
#include "BackgroundDigest.h"

#include <stdexcept>

namespace ModKestrovane {

BackgroundDigest::BackgroundDigest(std::size_t bufferSize)
    : m_bufferSize(bufferSize)
{
}

unsigned char* BackgroundDigest::FreeBuffer()
{
    if (m_finished)
        throw std::logic_error("BackgroundDigest::FreeBuffer after Finish");
    if (m_filling == nullptr) {
        // Of the buffers that take turns, the one hashed longest ago; a new one while they are
        // fewer than two.
        Slot* oldest = nullptr;
        std::size_t takingTurns = 0;
        for (const std::unique_ptr<Slot>& slot : m_slots) {
            if (slot->kept)
                continue;
            ++takingTurns;
            if (oldest == nullptr || slot->lastPiece < oldest->lastPiece)
                oldest = slot.get();
        }
        // Kept slots are not counted, so keeping piece 1 leads to three buffers: pieces 2 and 3
        // each get a new one, and piece 4 reuses that of piece 2.
        if (takingTurns < BuffersTakingTurns) {
            m_slots.push_back(std::make_unique<Slot>(Slot{CopyBuffer(m_bufferSize)}));
            oldest = m_slots.back().get();
        } else if (oldest->lastPiece > 0) {
            WaitUntilHashed(oldest->lastPiece);  // the one rule: no buffer is refilled before both have read it
        }
        m_filling = oldest;
    }
    return m_filling->bytes.Data();
}

int BackgroundDigest::Hash(std::size_t count)
{
    return HashFilled(count, false);
}

int BackgroundDigest::HashAndKeep(std::size_t count)
{
    return HashFilled(count, true);
}

int BackgroundDigest::HashFilled(std::size_t count, bool keep)
{
    // These checks come before the first Add, so a refused call queues nothing and leaves the
    // buffer with the caller.
    if (m_finished)
        throw std::logic_error("BackgroundDigest::Hash after Finish");
    if (m_filling == nullptr)
        throw std::logic_error("BackgroundDigest::Hash of no buffer: FreeBuffer comes first");
    if (count > m_bufferSize)
        throw std::logic_error("BackgroundDigest::Hash of more bytes than a buffer holds");
    m_pieces.Add(m_filling->bytes.Data(), count, true);
    m_wholeFile.Add(m_filling->bytes.Data(), count, false);
    m_filling->lastPiece = ++m_pieceCount;
    m_filling->kept = keep;
    m_filling = nullptr;
    return m_pieceCount;
}

void BackgroundDigest::WaitUntilHashed(int pieceNumber)
{
    // Each piece is one job on each lane, so its number is also the job count to wait for.
    const auto jobCount = static_cast<std::size_t>(pieceNumber);
    m_pieces.WaitUntilDone(jobCount);
    m_wholeFile.WaitUntilDone(jobCount);
}

SetDigests BackgroundDigest::Finish()
{
    if (m_finished)
        throw std::logic_error("BackgroundDigest::Finish twice");
    // Set before the wait, so that a Finish that throws cannot be repeated either.
    m_finished = true;
    WaitUntilHashed(m_pieceCount);
    return {m_pieces.AllFinished(), m_wholeFile.DigestWhenDone().Finish()};
}

}  // namespace ModKestrovane

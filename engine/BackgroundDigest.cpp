/*
 * Lends out one buffer at a time and queues each filled one on two digest lanes, m_pieces and
 * m_wholeFile. Both lanes get the same jobs in the same order, so the single count m_jobCount
 * identifies a job on either. A hash call needs a FreeBuffer before it, and Finish ends the
 * sequence.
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
            // Kept slots don't count: if job 1 is kept, jobs 2 and 3 get new buffers, and job 4
            // waits for job 2's.
            if (slot->kept)
                continue;
            ++takingTurns;
            if (oldest == nullptr || slot->lastJob < oldest->lastJob)
                oldest = slot.get();
        }
        if (takingTurns < BuffersTakingTurns) {
            m_slots.push_back(std::make_unique<Slot>(Slot{CopyBuffer(m_bufferSize)}));
            oldest = m_slots.back().get();
        } else if (oldest->lastJob > 0) {
            WaitUntilRead(oldest->lastJob);  // the one rule: no buffer is refilled before both have read it
        }
        // Set only after the wait, so if that throws, no buffer is lent and a Hash is refused.
        m_filling = oldest;
    }
    return m_filling->bytes.Data();
}

int BackgroundDigest::Hash(std::size_t count)
{
    return HashFilled(count, true, false);
}

int BackgroundDigest::HashAndKeep(std::size_t count)
{
    return HashFilled(count, true, true);
}

void BackgroundDigest::HashPart(std::size_t count)
{
    HashFilled(count, false, false);
}

int BackgroundDigest::HashFilled(std::size_t count, bool endsPiece, bool keep)
{
    if (m_finished)
        throw std::logic_error("BackgroundDigest::Hash after Finish");
    if (m_filling == nullptr)
        throw std::logic_error("BackgroundDigest::Hash of no buffer: FreeBuffer comes first");
    // Zero passes, and still takes a job number.
    if (count > m_bufferSize)
        throw std::logic_error("BackgroundDigest::Hash of more bytes than a buffer holds");
    m_pieces.Add(m_filling->bytes.Data(), count, endsPiece);
    // Never ends the digest here, whatever endsPiece says; Finish closes it.
    m_wholeFile.Add(m_filling->bytes.Data(), count, false);
    m_filling->lastJob = ++m_jobCount;
    m_filling->kept = keep;
    m_filling = nullptr;
    m_pieceOpen = !endsPiece;
    if (endsPiece)
        ++m_pieceCount;
    return m_pieceCount;
}

void BackgroundDigest::WaitUntilRead(std::size_t jobCount)
{
    m_pieces.WaitUntilDone(jobCount);
    m_wholeFile.WaitUntilDone(jobCount);
}

SetDigests BackgroundDigest::Finish()
{
    if (m_finished)
        throw std::logic_error("BackgroundDigest::Finish twice");
    if (m_pieceOpen)
        throw std::logic_error("BackgroundDigest::Finish of a piece begun with HashPart and not ended by Hash");
    // Set before the wait, so a Finish that throws there cannot be repeated.
    m_finished = true;
    WaitUntilRead(m_jobCount);
    return {m_pieces.AllFinished(), m_wholeFile.DigestWhenDone().Finish()};
}

}  // namespace ModKestrovane

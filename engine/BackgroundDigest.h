#pragma once
// The digests of a split or a join, computed while the copy goes on: each piece's own digest
// and the whole file's, of the bytes in the order they are given, which is the file's order.
//
// Each digest has a thread of its own, and each thread reads every buffer once. One thread
// feeding both digests hashes about 0.75 GB/s, which is slower than the copy once the flushes
// go behind it (FlushBehind.h): the copy then waited for it 5% of a split's time; with a thread
// per digest it no longer waits at all (measured on 256 MiB).
//
// The buffers the pieces are read into are this object's, so that no caller can refill one
// that a thread has still to read: FreeBuffer gives one that both threads are done with,
// waiting for them if need be, and Hash hands it back to them. With two buffers taking turns,
// reading piece k + 1, writing piece k and hashing piece k overlap:
//
//   FreeBuffer (A) read A | Hash(A) write A | FreeBuffer (B) read B | ... | FreeBuffer (A: waits
//   until both threads have read piece k)
//
// The order of the writes does not matter: a split that writes piece 1 last gives piece 1 here
// first, as soon as it has read it, with HashAndKeep: that buffer is never given out again.
//
// It does not read or write any file. A failure of the digest library on a thread is rethrown
// by the next FreeBuffer or by Finish. The destructor waits only for the buffer each thread is
// reading at that moment (never throwing), and frees the buffers after the threads have ended.

#include <cstddef>
#include <memory>
#include <vector>

#include "CopyBuffer.h"
#include "DigestLane.h"
#include "Sha256.h"

namespace ModKestrovane {

struct SetDigests {
    std::vector<FileLayer::Sha256Digest> pieceDigests;  // piece n's at index n - 1
    FileLayer::Sha256Digest wholeFileDigest{};
};

class BackgroundDigest {
public:
    // Buffers of bufferSize bytes: the most that one piece holds. Throws
    // FileLayer::RunTimeError when the digest library cannot start.
    explicit BackgroundDigest(std::size_t bufferSize);

    BackgroundDigest(const BackgroundDigest&) = delete;
    BackgroundDigest& operator=(const BackgroundDigest&) = delete;

    // A buffer for the next piece that no thread reads any more: the caller's to fill, and to
    // read from until the next FreeBuffer. Waits until both threads have read the piece last
    // hashed in it. Asked again before a Hash, it gives the same buffer.
    unsigned char* FreeBuffer();

    // Starts hashing the first count bytes of the buffer FreeBuffer gave last, as the next
    // piece, and returns at once with the piece's number: 1 for the first. From now on the
    // caller only reads the buffer. HashAndKeep also keeps it from being given out again, so its
    // bytes stay as they are for as long as this object lives.
    int Hash(std::size_t count);
    int HashAndKeep(std::size_t count);
    // The same for a part of a piece longer than a buffer (cut by another tool): the bytes count
    // towards the piece and the whole file, and the piece goes on in the next buffer, until a
    // Hash of its last part ends it.
    void HashPart(std::size_t count);

    // Waits for every piece and gives all the digests. Nothing may be hashed after it; the
    // buffers stay readable until this object ends.
    SetDigests Finish();

private:
    struct Slot {
        CopyBuffer bytes;
        std::size_t lastJob = 0;  // the number of the buffer last hashed in it (1 for the first), 0 when none
        bool kept = false;
    };
    static constexpr std::size_t BuffersTakingTurns = 2;

    int HashFilled(std::size_t count, bool endsPiece, bool keep);
    // Waits until that many buffers handed over have been read by both threads.
    void WaitUntilRead(std::size_t jobCount);

    std::size_t m_bufferSize;
    // Before the threads: freed only after they have ended. Each slot's bytes stay where they are.
    std::vector<std::unique_ptr<Slot>> m_slots;
    Slot* m_filling = nullptr;  // the one FreeBuffer gave and no Hash took yet
    DigestLane<FileLayer::Sha256> m_pieces;     // ends a digest with every piece
    DigestLane<FileLayer::Sha256> m_wholeFile;  // one digest, of every piece in turn
    int m_pieceCount = 0;
    std::size_t m_jobCount = 0;  // buffers handed over, parts of pieces among them
    bool m_pieceOpen = false;    // a HashPart's piece awaits its last part
    bool m_finished = false;
};

}  // namespace ModKestrovane

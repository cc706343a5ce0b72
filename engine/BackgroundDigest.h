#pragma once
// The digests of a split or a join, computed while the copy goes on: each piece's own digest
// and the whole file's, of the bytes in the order they are given, which is the file's order.
//
// Each digest has a thread of its own, and each thread reads every buffer once. One thread
// feeding both digests hashes about 0.75 GB/s, which is slower than the copy once the flushes
// go behind it (FlushBehind.h): the copy then waited for it 5% of a split's time; with a thread
// per digest it no longer waits at all (measured on 256 MiB).
// With two buffers, reading piece k + 1, writing piece k and hashing piece k overlap:
//
//   Hash(buffer A)  write A   ...  WaitUntilHashed(k) before refilling A
//
// The order of the writes does not matter: a split that writes piece 1 last still gives
// piece 1 here first, as soon as it has read it, and keeps that buffer until it is written.
//
// It does not read or write any file. A failure of the digest library on a thread is rethrown
// by the next WaitUntilHashed or by Finish. The destructor waits only for the buffers being
// read at that moment (never throwing): every buffer given must outlive this object.

#include <cstddef>
#include <vector>

#include "DigestLane.h"
#include "Sha256.h"

namespace ModKestrovane {

struct SetDigests {
    std::vector<FileLayer::Sha256Digest> pieceDigests;  // piece n's at index n - 1
    FileLayer::Sha256Digest wholeFileDigest{};
};

class BackgroundDigest {
public:
    // Throws FileLayer::RunTimeError when the digest library cannot start.
    BackgroundDigest() = default;

    BackgroundDigest(const BackgroundDigest&) = delete;
    BackgroundDigest& operator=(const BackgroundDigest&) = delete;

    // Starts hashing the next piece's bytes (one whole piece) and returns at once, with the
    // piece's number: 1 for the first. The bytes must stay unchanged until WaitUntilHashed of
    // that number (or Finish) returns.
    int Hash(const unsigned char* bytes, std::size_t count);

    // Waits until the piece of that number, and every one before it, has been read by both
    // threads, so that its buffer may be refilled; gives its digest.
    FileLayer::Sha256Digest WaitUntilHashed(int pieceNumber);

    // Waits for every piece and gives all the digests. Nothing may be hashed after it.
    SetDigests Finish();

private:
    DigestLane<FileLayer::Sha256> m_pieces;     // ends a digest with every piece
    DigestLane<FileLayer::Sha256> m_wholeFile;  // one digest, of every piece in turn
    int m_pieceCount = 0;
    bool m_finished = false;
};

}  // namespace ModKestrovane

#pragma once
// The recovery pieces a split makes of its pieces as it reads them, and writes beside them.
// Each piece's bytes are added into all K recovery pieces as soon as it is read, so the split
// holds the K recovery pieces and nothing more of the code; the last, shorter piece counts as
// padded with zero bytes to a full piece (RecoveryCode.h).

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "ChecksumFile.h"
#include "CopyBuffer.h"
#include "FileLayer.h"
#include "RecoveryCode.h"

namespace ModKestrovane {

// Why K recovery pieces cannot be made for a file of that many pieces, and what could be taken;
// empty when they can (an empty file has no piece to lose, and gets none). Every split asks it
// before it writes anything.
std::string WhyNotCovered(std::int64_t pieces, int recoveryPieces);

class RecoveryPieces {
public:
    // The code of a set of `pieces` pieces with `recoveryPieces` recovery pieces, which it must
    // cover (CodeCovers).
    RecoveryPieces(int pieces, int recoveryPieces);

    // Piece `number`'s bytes, read whole, once each, in any order.
    void Add(int number, const unsigned char* bytes, std::size_t length);

    // Writes every recovery piece for a file of fileLength bytes beside basePath: each under a
    // temporary name, flushed, then given its name in one step (never over a name that is
    // taken). Each path that has its name, even where the step then failed, is added to
    // `placed` as it is placed. Each is readable by no more people than the file accessOf holds
    // (the source). Gives their digests.
    RecoveryDigests Write(const std::string& basePath, std::int64_t fileLength, std::vector<std::string>& placed,
                          FileLayer::HANDLE accessOf = nullptr) const;

    // K, and recovery piece j's bytes (j from 1 to K), PieceCapacity of them: complete once
    // every piece was added, and the object's until it goes.
    int Count() const { return m_code.RecoveryPieces(); }
    std::span<const unsigned char> Bytes(int j) const;
    // What the checksum file lists of them, for a file of fileLength bytes: as Write gives it.
    RecoveryDigests Digests(std::int64_t fileLength) const;

private:
    RecoveryCode m_code;
    Combination m_encoding;
    std::vector<CopyBuffer> m_buffers;
};

}  // namespace ModKestrovane

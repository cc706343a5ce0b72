/*
 * Builds the recovery pieces in memory while the pieces go by, then hands them out as files, bytes
 * or digests. Add works each piece into all the buffers through m_encoding; Write, Bytes and
 * Digests read the buffers as they stand, so they belong after the last Add. Pieces and recovery
 * pieces are numbered from 1 here, and the buffers and the code's inputs from 0.
 */
#include "RecoveryPieces.h"

#include <cstring>

#include "OpenedFile.h"
#include "Sha256.h"
#include "Stopping.h"
#include "TemporaryFile.h"

namespace ModKestrovane {

std::string WhyNotCovered(std::int64_t pieces, int recoveryPieces)
{
    if (recoveryPieces < 0)
        return "a number of recovery pieces is 0 or more";
    // With no recovery pieces asked for, or no piece to protect, there is nothing to cover, so the
    // answer is empty before the limits are looked up.
    if (recoveryPieces == 0 || pieces == 0 || CodeCovers(pieces, recoveryPieces))
        return {};
    // Zero means that this many recovery pieces cannot cover even one piece, so the message gives
    // the limit on recovery pieces and not on the file's size.
    if (MostPiecesWith(recoveryPieces) == 0)
        return "a set has at most " + std::to_string(MostRecoveryPiecesFor(1)) + " recovery pieces";
    const std::int64_t most = MostPiecesWith(recoveryPieces);
    std::string why = "too large for " + std::to_string(recoveryPieces) + " recovery pieces: they cover at most "
                      + std::to_string(most) + (most == 1 ? " piece (" : " pieces (")
                      + std::to_string(most * PieceCapacity) + " bytes), and it makes "
                      + std::to_string(pieces);
    // Left out when the file has too many pieces for even one recovery piece, as there is then no
    // smaller number to offer.
    if (const std::int64_t room = MostRecoveryPiecesFor(pieces); room > 0)
        why += "; its " + std::to_string(pieces) + " pieces take at most " + std::to_string(room)
               + (room == 1 ? " recovery piece" : " recovery pieces");
    return why;
}

// m_encoding is made from m_code, so m_code must stay declared before it in the class.
RecoveryPieces::RecoveryPieces(int pieces, int recoveryPieces)
    : m_code(pieces, recoveryPieces), m_encoding(m_code.Encoding())
{
    for (int j = 0; j < recoveryPieces; ++j) {
        m_buffers.emplace_back(static_cast<std::size_t>(PieceCapacity));
        // Add accumulates into these buffers, so they have to start at zero.
        std::memset(m_buffers.back().Data(), 0, static_cast<std::size_t>(PieceCapacity));
    }
}

void RecoveryPieces::Add(int number, const unsigned char* bytes, std::size_t length)
{
    std::vector<unsigned char*> outputs;
    for (const CopyBuffer& buffer : m_buffers)
        outputs.push_back(buffer.Data());
    m_encoding.Add(number - 1, length, bytes, outputs.data());
}

RecoveryDigests RecoveryPieces::Write(const std::string& basePath, std::int64_t fileLength,
                                      std::vector<std::string>& placed, FileLayer::HANDLE accessOf) const
{
    // The shape is set first because each recovery piece's name is made from it.
    RecoveryDigests digests{{m_code.RecoveryPieces(), fileLength}, {}};
    for (int j = 1; j <= m_code.RecoveryPieces(); ++j) {
        ProgressReporter::StopIfInterrupted();
        const std::span<const unsigned char> bytes = Bytes(j);
        const std::string path = SetLayout(basePath).Recovery(j, digests.shape);
        TemporaryFile file(path, "rec", false, accessOf);
        file.File().WriteAll(bytes.data(), static_cast<FileLayer::DWORD>(bytes.size()));
        file.File().Flush();
        try {
            file.Place(false);
        } catch (...) {
            // Place can throw after the file already has its name. Recording the path before the
            // exception goes on keeps `placed` complete for the caller.
            if (file.Placed())
                placed.push_back(path);
            throw;
        }
        placed.push_back(path);
        digests.digests.push_back(FileLayer::Sha256Of(bytes.data(), bytes.size()));
    }
    return digests;
}

std::span<const unsigned char> RecoveryPieces::Bytes(int j) const
{
    // The bounds check of at() also catches j = 0: the index -1 becomes a huge unsigned value and
    // throws std::out_of_range.
    return {m_buffers.at(static_cast<std::size_t>(j - 1)).Data(), static_cast<std::size_t>(PieceCapacity)};
}

RecoveryDigests RecoveryPieces::Digests(std::int64_t fileLength) const
{
    RecoveryDigests digests{{Count(), fileLength}, {}};
    for (int j = 1; j <= Count(); ++j)
        digests.digests.push_back(FileLayer::Sha256Of(Bytes(j).data(), Bytes(j).size()));
    return digests;
}

}  // namespace ModKestrovane

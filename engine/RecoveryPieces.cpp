#include "RecoveryPieces.h"

#include <cstring>

#include "OpenedFile.h"
#include "Sha256.h"
#include "Stopping.h"
#include "TemporaryFile.h"

namespace ModKestrovane {

RecoveryPieces::RecoveryPieces(int pieces, int recoveryPieces)
    : m_code(pieces, recoveryPieces), m_encoding(m_code.Encoding())
{
    for (int j = 0; j < recoveryPieces; ++j) {
        m_buffers.emplace_back(static_cast<std::size_t>(PieceCapacity));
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
    RecoveryDigests digests{{m_code.RecoveryPieces(), fileLength}, {}};
    for (int j = 1; j <= m_code.RecoveryPieces(); ++j) {
        ProgressReporter::StopIfInterrupted();
        const unsigned char* bytes = m_buffers[static_cast<std::size_t>(j - 1)].Data();
        const std::string path = SetLayout(basePath).Recovery(j, digests.shape);
        TemporaryFile file(path, "rec", false, accessOf);
        file.File().WriteAll(bytes, static_cast<FileLayer::DWORD>(PieceCapacity));
        file.File().Flush();
        try {
            file.Place(false);
        } catch (...) {
            if (file.Placed())
                placed.push_back(path);
            throw;
        }
        placed.push_back(path);
        FileLayer::Sha256 digest;
        digest.Update(bytes, static_cast<std::size_t>(PieceCapacity));
        digests.digests.push_back(digest.Finish());
    }
    return digests;
}

}  // namespace ModKestrovane

// Files on diskettes: written under a temporary name and checked on the medium before they are
// named; read past the cache; a set's pieces gathered from diskettes beside the file they
// rebuild, then joined as any set is.
#include "DisketteFiles.h"

#include <set>
#include <type_traits>
#include <utility>

#include "BackgroundDigest.h"
#include "ChecksumFile.h"
#include "DisketteFaults.h"
#include "JoinPiecesFrom.h"
#include "OpenedFile.h"
#include "PathText.h"
#include "PieceListing.h"
#include "SetChecksum.h"
#include "TemporaryFile.h"

namespace ModKestrovane {

using namespace FileLayer;

static_assert(std::is_same_v<SetDigest, Sha256Digest>, "a set's digests are the file layer's SHA-256");

namespace {

Sha256Digest DigestOf(const unsigned char* bytes, std::size_t length)
{
    Sha256 digest;
    digest.Update(bytes, length);
    return digest.Finish();
}

// The file's bytes from its start as the medium holds them, at most `expected` + 1 of them so
// that a longer file shows.
std::vector<unsigned char> ReadBack(const OpenedFile& file, std::uint32_t expected)
{
    std::vector<unsigned char> bytes(static_cast<std::size_t>(expected) + 1);
    DWORD got = 0;
    if (ReadBackFromMedium(file.Handle(), file.Path().c_str(), bytes.data(), expected + 1, &got) == 0)
        ThrowLastError("ReadFile", file.KnownAs().empty() ? file.Path() : file.KnownAs());
    bytes.resize(got);
    return bytes;
}

}  // namespace

void WriteCheckedFile(const std::string& targetPath, const unsigned char* bytes, std::uint32_t length)
{
    TemporaryFile file(targetPath, "disk", true);
    if (length > 0)
        file.File().WriteAll(bytes, length);
    file.File().Flush();
    std::vector<unsigned char> readBack = ReadBack(file.File(), length);
    if (ReadBackFault != nullptr)
        ReadBackFault(readBack.data(), static_cast<std::uint32_t>(readBack.size()));
    if (readBack.size() != length || DigestOf(readBack.data(), readBack.size()) != DigestOf(bytes, length))
        throw NotAsWritten(FileNameFromPath(targetPath) + " did not read back as written");
    file.Place(true);
}

std::vector<unsigned char> ReadFromMedium(const std::string& path, std::int64_t maxLength)
{
    const OpenedFile file(path, OpenFor::ReadingFromMedium);
    const std::int64_t length = FileLen(path);
    if (length > maxLength)
        throw RunTimeError("ReadFile", path, "longer than " + std::to_string(maxLength) + " bytes");
    std::vector<unsigned char> bytes = ReadBack(file, static_cast<std::uint32_t>(length));
    if (static_cast<std::int64_t>(bytes.size()) != length)
        throw RunTimeError("ReadFile", path, "the file did not read back at its length");
    return bytes;
}

std::string SetChecksumText(const std::string& baseName, const SetDigestList& digests)
{
    // The names as the host spells them, as the checksum file beside a set has them.
    return ChecksumFileText(SetChecksumEntries(HostSpelling(baseName), digests.pieces, digests.wholeFile));
}

SetDigestList ListedDigests(const std::string& text, const std::string& baseName, const std::string& path)
{
    const ParsedChecksumFile parsed = ParseChecksumFile(text);
    if (!parsed.problem.empty())
        throw RunTimeError("ReadSetChecksum", path, "not a checksum file: " + parsed.problem);
    const ListedSet listed = SetFromChecksumEntries(parsed.entries, HostSpelling(baseName));
    if (!listed.problem.empty())
        throw RunTimeError("ReadSetChecksum", path, "not the checksum file of this set: " + listed.problem);
    return {listed.pieceDigests, listed.wholeFileDigest};
}

struct GatheredPieces::State {
    explicit State(const std::string& containerPath)
        : container(containerPath)
        , anchor(containerPath, "disks")
        , base(anchor.File().Path())
    {
    }

    // What a run cut short under the same name left: the name is this run's now.
    void RemoveGathered() noexcept
    {
        try {
            RemovePiecesFrom(base, 1, true);
        } catch (const std::exception&) {
        }
        try {
            RemoveSetChecksum(base);
        } catch (const std::exception&) {
        }
    }

    std::string container;
    // Held for as long as the pieces are gathered: "<its name> Disk n" are this run's names.
    TemporaryFile anchor;
    std::string base;
    std::set<int> numbers;
};

GatheredPieces::GatheredPieces(const std::string& containerPath) : m_state(std::make_unique<State>(containerPath))
{
    m_state->RemoveGathered();
}

GatheredPieces::~GatheredPieces()
{
    m_state->RemoveGathered();
}

void GatheredPieces::Add(int number, const std::vector<unsigned char>& bytes)
{
    const std::string path = PieceName(m_state->base, number);
    if (FileExists(path))
        Kill(path);
    OpenedFile piece(path, OpenFor::WritingNew);
    m_state->numbers.insert(number);
    if (!bytes.empty())
        piece.WriteAll(bytes.data(), static_cast<DWORD>(bytes.size()));
    piece.Flush();
    piece.CloseWritten();
}

bool GatheredPieces::Has(int number) const
{
    return m_state->numbers.count(number) != 0;
}

void GatheredPieces::ListDigests(const SetDigestList& digests)
{
    RemoveSetChecksum(m_state->base);
    bool placed = false;
    WriteSetChecksum(m_state->base, SetDigests{digests.pieces, digests.wholeFile}, placed);
}

Outcome GatheredPieces::Join(StatusLabel& label, MessageBoxService& messageBoxes, ProgressObserver* progress)
{
    const std::string& container = m_state->container;
    bool made = false;
    try {
        if (!FileExists(container)) {
            OpenedFile(container, OpenFor::HoldingSplit).Close();
            made = true;
        }
    } catch (const std::exception&) {
        // The join names what is wrong with the container.
    }
    Outcome outcome = JoinPiecesFrom(container, m_state->base, label, messageBoxes, progress);
    if (!outcome.done && made) {
        try {
            if (FileLen(container) == 0)
                Kill(container);
        } catch (const std::exception&) {
        }
    }
    return outcome;
}

}  // namespace ModKestrovane

// Files on diskettes: written under a temporary name and checked on the medium before they are
// named; read past the cache; a set's pieces gathered from diskettes beside the file they
// rebuild, then joined as any set is.
#include "DisketteFiles.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <type_traits>
#include <utility>

#include "BackgroundDigest.h"
#include "ChecksumFile.h"
#include "DisketteFaults.h"
#include "FolderEntries.h"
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
        ThrowLastError("ReadFile", file.KnownAs());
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

namespace {

// "~kvdisks-<digits>-<digits>.tmp": the name of a gathering's anchor, and nothing else.
bool IsAnchorName(std::string_view name)
{
    constexpr std::string_view stem = "~kvdisks-";
    constexpr std::string_view suffix = ".tmp";
    if (name.size() <= stem.size() + suffix.size() || name.substr(0, stem.size()) != stem
        || name.substr(name.size() - suffix.size()) != suffix)
        return false;
    const std::string_view middle = name.substr(stem.size(), name.size() - stem.size() - suffix.size());
    const std::size_t dash = middle.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == middle.size())
        return false;
    for (std::size_t i = 0; i < middle.size(); ++i)
        if (i != dash && (middle[i] < '0' || middle[i] > '9'))
            return false;
    return true;
}

// The anchor of a gathered piece or checksum file ("<anchor> Disk 3", "<anchor>.sha256"), or empty.
std::string AnchorOf(const std::string& name)
{
    const std::size_t disk = name.rfind(" Disk ");
    if (disk != std::string::npos && IsAnchorName(std::string_view(name).substr(0, disk))) {
        const std::string digits = name.substr(disk + 6);
        // As PieceName writes the number: no leading zero.
        if (!digits.empty() && digits[0] != '0'
            && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return name.substr(0, disk);
    }
    const std::string checksum = ChecksumFileName("");
    if (name.size() > checksum.size() && name.compare(name.size() - checksum.size(), checksum.size(), checksum) == 0
        && IsAnchorName(std::string_view(name).substr(0, name.size() - checksum.size())))
        return name.substr(0, name.size() - checksum.size());
    return "";
}

// The pieces a gathering cut short left (killed, or the machine stopped): a live gathering's
// anchor is there from before its first piece until after its last is gone, and the leftovers
// of a run that has ended went with the making of this run's own anchor.
void RemoveOrphanedPieces(const std::string& folder) noexcept
{
    try {
        FolderEntries entries(folder + "\\~kvdisks-*");
        std::vector<std::string> orphans;
        while (const WIN32_FIND_DATAA* entry = entries.Next()) {
            if ((entry->dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0)
                continue;
            const std::string anchor = AnchorOf(entry->cFileName);
            if (!anchor.empty() && !FileExists(folder + "\\" + anchor))
                orphans.push_back(folder + "\\" + entry->cFileName);
        }
        for (const std::string& orphan : orphans) {
            try {
                Kill(orphan);
            } catch (const std::exception&) {
            }
        }
    } catch (const std::exception&) {
        // A courtesy: what cannot be listed stays.
    }
}

}  // namespace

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
    RemoveOrphanedPieces(std::string(FolderOf(containerPath, '\\')));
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
    // Its reasons name the piece a person knows, not the name it is gathered under.
    OpenedFile piece(path, OpenFor::WritingNew, PieceName(m_state->container, number));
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
    try {
        RemoveSetChecksum(m_state->base);
        bool placed = false;  // either way it goes with the gathered pieces
        WriteSetChecksum(m_state->base, SetDigests{digests.pieces, digests.wholeFile}, placed);
    } catch (const RunTimeError& error) {
        // Its reasons name the checksum file a person knows, not the name it is kept under.
        throw RunTimeError(error.Operation(), ChecksumFileName(m_state->container), error.Reason(), error.ErrorCode());
    }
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

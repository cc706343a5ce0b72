// Files on diskettes: written under a temporary name and checked on the medium before they are
// named; read past the cache; a set's pieces gathered from diskettes beside the file they
// rebuild, then joined as any set is.
#include "DisketteFiles.h"

#include <optional>
#include <set>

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
#include "TemporaryName.h"

namespace ModKestrovane {

using namespace FileLayer;

namespace {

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
    if (readBack.size() != length || Sha256Of(readBack.data(), readBack.size()) != Sha256Of(bytes, length))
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

namespace {

// The kind of a gathering's anchor, "~kvdisks-<process id>-<n>.tmp" (TemporaryName.h).
constexpr const char* AnchorKind = "disks";

// The anchor of a gathered piece or checksum file ("<anchor> Disk 3", "<anchor>.sha256"), or empty.
std::string AnchorOf(const std::string& name)
{
    const std::size_t end = name.find(".tmp");
    if (end == std::string::npos)
        return "";
    const std::string anchor = name.substr(0, end + 4);
    const std::optional<TemporaryName> parts = ParseTemporaryName(anchor);
    if (!parts || parts->kind != AnchorKind)
        return "";
    const SetMember::Kind kind = SetLayout(anchor).Classify(name).kind;
    return kind == SetMember::Kind::Piece || kind == SetMember::Kind::Recovery || kind == SetMember::Kind::Checksum
               ? anchor
               : "";
}

// The pieces a gathering cut short left (killed, or the machine stopped): a live gathering's
// anchor is there from before its first piece until after its last is gone, and the leftovers
// of a run that has ended went with the making of this run's own anchor.
void RemoveOrphanedPieces(const std::string& folder) noexcept
{
    try {
        FolderEntries entries(folder + "\\" + TemporaryNamePattern(AnchorKind) + "*");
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
        , anchor(containerPath, AnchorKind)
        , base(anchor.File().Path())
    {
    }

    // The container, when it is there, for its rights: what is gathered beside it holds bytes of
    // the file it will hold, and is readable by no more people than it. Opened for each file made
    // and let go at once: a file that is open cannot be replaced on Windows, and the join
    // replaces the container.
    std::optional<OpenedFile> ContainerRights() const noexcept
    {
        try {
            if (FileExists(container))
                return std::make_optional<OpenedFile>(container, OpenFor::Identity);
        } catch (const std::exception&) {
        }
        return std::nullopt;
    }
    static HANDLE HandleOf(const std::optional<OpenedFile>& file) { return file ? file->Handle() : nullptr; }

    // What a run cut short under the same name left: the name is this run's now.
    void RemoveGathered() noexcept
    {
        RemoveSetOf(base);
    }

    // Every piece, recovery piece and checksum file of that base that can go.
    static void RemoveSetOf(const std::string& setBase) noexcept
    {
        try {
            RemovePiecesFrom(setBase, 1, true);
        } catch (const std::exception&) {
        }
        try {
            RemoveRecoveryPieces(setBase);
        } catch (const std::exception&) {
        }
        try {
            RemoveSetChecksum(setBase);
        } catch (const std::exception&) {
        }
    }

    // Writes a member's bytes under the gathering's name, its reasons naming the one a person knows.
    void WriteMember(const std::string& path, const std::string& known, const std::vector<unsigned char>& bytes) const
    {
        if (FileExists(path))
            Kill(path);
        OpenedFile member(path, OpenFor::WritingNew, known, HandleOf(ContainerRights()));
        if (!bytes.empty())
            member.WriteAll(bytes.data(), static_cast<DWORD>(bytes.size()));
        member.Flush();
        member.CloseWritten();
    }

    std::string container;
    // Held for as long as the pieces are gathered: "<its name> Disk n" are this run's names.
    TemporaryFile anchor;
    std::string base;
    std::set<int> numbers;
    std::set<int> recoveryNumbers;
    RecoveryShape shape;  // of the recovery pieces kept, when there are some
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
    m_state->numbers.insert(number);  // before it is made: what the object made goes with it
    m_state->WriteMember(PieceName(m_state->base, number), PieceName(m_state->container, number), bytes);
}

void GatheredPieces::AddRecovery(int number, const RecoveryShape& shape, const std::vector<unsigned char>& bytes)
{
    m_state->shape = shape;
    m_state->recoveryNumbers.insert(number);
    m_state->WriteMember(SetLayout(m_state->base).Recovery(number, shape),
                       SetLayout(m_state->container).Recovery(number, shape), bytes);
}

bool GatheredPieces::Has(int number) const
{
    return m_state->numbers.count(number) != 0;
}

void GatheredPieces::ListDigests(const ListedSet& listed)
{
    try {
        RemoveSetChecksum(m_state->base);
        bool placed = false;  // either way it goes with the gathered pieces
        WriteSetChecksum(m_state->base, SetDigests{listed.pieceDigests, listed.wholeFileDigest}, listed.recovery,
                         placed, State::HandleOf(m_state->ContainerRights()));
    } catch (const RunTimeError& error) {
        // Its reasons name the checksum file a person knows, not the name it is kept under.
        throw RunTimeError(error.Operation(), ChecksumFileName(m_state->container), error.Reason(), error.ErrorCode());
    }
}

std::string GatheredPieces::KeptBase() const
{
    return m_state->container + " (gathered)";
}

GatheredMembers GatheredPieces::Keep(const ListedSet& listed) noexcept
{
    GatheredMembers kept;
    try {
        // The list first: at every instant the kept members there are those it describes.
        const SetLayout from(m_state->base);
        const SetLayout to(KeptBase());
        RemoveSetChecksum(to.Marker());
        bool placed = false;
        WriteSetChecksum(to.Marker(), SetDigests{listed.pieceDigests, listed.wholeFileDigest}, listed.recovery, placed,
                         State::HandleOf(m_state->ContainerRights()));
        const auto move = [](const std::string& source, const std::string& target) {
            return MoveFileExA(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
        };
        for (const int number : m_state->numbers)
            if (move(from.Piece(number), to.Piece(number)))
                kept.pieces.push_back(number);
        for (const int number : m_state->recoveryNumbers)
            if (move(from.Recovery(number, m_state->shape), to.Recovery(number, m_state->shape)))
                kept.recoveryPieces.push_back(number);
    } catch (const std::exception&) {
        // What could not be kept goes with the gathering, as it always did.
    }
    for (const int number : kept.pieces)
        m_state->numbers.erase(number);
    for (const int number : kept.recoveryPieces)
        m_state->recoveryNumbers.erase(number);
    return kept;
}

namespace {

// Whether two lists are of one set: the same pieces, the same file, the same recovery pieces.
bool SameSet(const ListedSet& one, const ListedSet& other)
{
    return one.pieceDigests == other.pieceDigests && one.wholeFileDigest == other.wholeFileDigest
           && one.recovery.shape == other.recovery.shape && one.recovery.digests == other.recovery.digests;
}

// Takes a kept member back under this run's name, checked against its line, or not at all:
// another join may take it first. Whether it was taken.
bool TakeBack(const std::string& keptPath, const std::string& path, const Sha256Digest& listed)
{
    if (MoveFileExA(keptPath.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH) == 0)
        return false;
    const std::vector<unsigned char> bytes = ReadFromMedium(path, PieceCapacity);
    if (Sha256Of(bytes.data(), bytes.size()) == listed)
        return true;
    Kill(path);
    return false;
}

}  // namespace

GatheredMembers GatheredPieces::TakeKept(const ListedSet& listed)
{
    const SetLayout kept(KeptBase());
    const SetLayout gathered(m_state->base);
    std::optional<ListedSet> keptFor;
    try {
        keptFor = ReadSetChecksum(kept.Marker());
    } catch (const RunTimeError&) {
        keptFor.reset();  // no list of this form: what it kept cannot be told
    }
    const bool sameSet = keptFor && SameSet(*keptFor, listed);
    GatheredMembers taken;
    for (const FoundPiece& piece : sameSet ? ListPieces(kept.Marker()) : std::vector<FoundPiece>{}) {
        if (!piece.ordinaryFile || piece.number < 1 || piece.number > static_cast<std::int64_t>(listed.pieceDigests.size()))
            continue;
        const int number = static_cast<int>(piece.number);
        if (Has(number))
            continue;
        m_state->numbers.insert(number);  // while it is there under this run's name
        if (TakeBack(kept.Piece(number), gathered.Piece(number), listed.pieceDigests[static_cast<std::size_t>(number - 1)]))
            taken.pieces.push_back(number);
        else
            m_state->numbers.erase(number);
    }
    const RecoveryShape& shape = listed.recovery.shape;
    for (const FoundPiece& piece : sameSet ? ListRecoveryPieces(kept.Marker()) : std::vector<FoundPiece>{}) {
        if (!piece.ordinaryFile || piece.shape != shape || piece.number < 1 || piece.number > shape.recoveryPieces)
            continue;
        const int number = static_cast<int>(piece.number);
        if (m_state->recoveryNumbers.count(number) != 0)
            continue;
        m_state->shape = shape;
        m_state->recoveryNumbers.insert(number);
        if (TakeBack(kept.Recovery(number, shape), gathered.Recovery(number, shape),
                     listed.recovery.digests[static_cast<std::size_t>(number - 1)]))
            taken.recoveryPieces.push_back(number);
        else
            m_state->recoveryNumbers.erase(number);
    }
    RemoveKept();  // what is left is another set's, or no member of this one
    return taken;
}

void GatheredPieces::RemoveKept() noexcept
{
    State::RemoveSetOf(KeptBase());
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

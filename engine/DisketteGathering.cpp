/*
 * Gathers the members of one set from the diskettes put in the drive, either for a join, which
 * keeps the bytes, or for a check, which has no GatheredPieces and only compares them. TakePieces
 * lists a diskette, passes each entry through the tests of need and of belonging, reads and checks
 * it, and records its number. The checksum file, once read, decides the number of pieces, the
 * recovery shape and the digests, so ReadChecksumFile has to run before TakePieces for members to
 * be checked against it. Without it, the shape of the first accepted recovery piece or the highest
 * piece number seen stands in. The sets of numbers taken carry the progress from one diskette to
 * the next.
 */
#include "DisketteGathering.h"

#include <algorithm>

#include "DisketteInDrive.h"
#include "FileLayer.h"
#include "PieceListing.h"
#include "RecoveryCode.h"
#include "SetChecksum.h"
#include "Sha256.h"

namespace ModKestrovane {

// The place and the drive are held by reference and pieces by plain pointer, so all three must
// outlive this object.
DisketteGathering::DisketteGathering(const std::string& containerPath, const DiskettePlace& place, DisketteDrive& drive,
                                     GatheredPieces* pieces)
    : m_set(FileNameFromPath(containerPath))
    , m_place(place)
    , m_drive(drive)
    , m_pieces(pieces)
{
}

void DisketteGathering::Took(const GatheredMembers& members)
{
    // Sets, so a number handed in twice counts once in MembersAtHand.
    m_taken.insert(members.pieces.begin(), members.pieces.end());
    m_recoveryTaken.insert(members.recoveryPieces.begin(), members.recoveryPieces.end());
}

RecoveryShape DisketteGathering::Shape() const
{
    // A checksum file wins even when it lists no recovery pieces: the shape then has zero of them,
    // whatever m_shape says.
    return m_listed ? m_listed->recovery.shape : m_shape;
}

std::optional<int> DisketteGathering::PieceCount() const
{
    if (m_listed)
        return static_cast<int>(m_listed->pieceDigests.size());
    if (m_shape.recoveryPieces > 0)
        return static_cast<int>(SetLayout::PieceCount(m_shape.fileLength));
    return std::nullopt;
}

std::vector<int> DisketteGathering::StillNeeded() const
{
    std::vector<int> needed;
    // m_highest starts at 0, so with no count and nothing read the result is empty, which here
    // doesn't mean the set is complete. With pieces 1 and 4 read and no count, it is 2 and 3.
    const int count = PieceCount().value_or(m_highest);
    for (int n = 1; n <= count; ++n)
        if (!Has(n))
            needed.push_back(n);
    return needed;
}

int DisketteGathering::MembersAtHand() const
{
    // A bad member is in both its taken set and its bad list, hence the subtraction: 5 pieces
    // taken with 1 bad, and 2 good recovery pieces, make 6.
    return static_cast<int>(m_taken.size() - m_bad.size() + m_recoveryTaken.size() - m_badRecovery.size());
}

int DisketteGathering::MembersStillNeeded() const
{
    const std::optional<int> count = PieceCount();
    if (!count)
        return static_cast<int>(StillNeeded().size());
    // Pieces and recovery pieces count alike, since either fills a gap. With 5 pieces in the set,
    // 3 of them and 1 recovery piece at hand, 1 more is needed, or 2 after WantOneMore. The floor
    // of 0 covers having more than enough.
    return std::max(0, *count + (m_oneMore ? 1 : 0) - MembersAtHand());
}

int DisketteGathering::RecoveryPiecesLeft() const
{
    return static_cast<int>(Shape().recoveryPieces) - static_cast<int>(m_recoveryTaken.size());
}

bool DisketteGathering::DisketteThere()
{
    if (const std::string why = WhyNoDiskette(m_place); !why.empty()) {
        m_drive.Tell(why);
        return false;
    }
    // The amount of free space is dropped; what matters is whether the call throws.
    try {
        FileLayer::FreeSpace(m_place.path);
        return true;
    } catch (const FileLayer::RunTimeError& error) {
        m_drive.Tell("There is no diskette in " + m_place.shown + " (" + error.Reason() + ")");
        return false;
    }
}

bool DisketteGathering::ReadChecksumFile(bool& found)
{
    const std::string path = m_place.PathOf(m_set.Checksum());
    // A diskette without the file gives true with found false, so the caller must look at both.
    // m_listed is assigned only after the text has been parsed, so a failure leaves it as it was.
    found = false;
    try {
        if (!FileLayer::FileExists(path))
            return true;
        found = true;
        const std::vector<unsigned char> bytes = ReadFromMedium(path, LargestChecksumFile);
        m_listed = ListedSetFromText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                     m_set.Name(), path);
        return true;
    } catch (const std::exception& failure) {
        TellCleanAndRetry(FileLayer::FailureReason(failure) + " on " + m_place.shown);
        return false;
    }
}

bool DisketteGathering::HasMarker() const
{
    try {
        return FileLayer::FileExists(m_place.PathOf(m_set.Name()));
    } catch (const FileLayer::RunTimeError&) {
        // A diskette that cannot be asked counts as one without the marker.
        return false;
    }
}

bool DisketteGathering::HoldsAnotherSetsChecksumFile()
{
    if (!m_listed)
        return false;
    const std::string path = m_place.PathOf(m_set.Checksum());
    try {
        if (!FileLayer::FileExists(path))
            return false;
        const std::vector<unsigned char> bytes = ReadFromMedium(path, LargestChecksumFile);
        const ListedSet other = ListedSetFromText(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), m_set.Name(), path);
        // Digests are compared rather than the bytes of the two files, so a difference in anything
        // else does not make it another set.
        if (other.pieceDigests == m_listed->pieceDigests && other.wholeFileDigest == m_listed->wholeFileDigest)
            return false;
    } catch (const std::exception&) {
        return false;  // not a checksum file of this name: its pieces tell the rest
    }
    m_drive.Tell(m_place.shown + " holds the last diskette of another set of " + m_set.Name() + ": its "
                 + m_set.Checksum() + " is not the one read first; insert a diskette of the set begun with, or q to "
                 "begin again with this one");
    return true;
}

std::string DisketteGathering::MemberOnDiskette() const
{
    try {
        const std::string base = m_place.PathOf(m_set.Name());
        // Both lists are made before the loop begins, pieces first, so a piece is named in
        // preference to a recovery piece.
        for (const std::vector<FoundPiece>& found : {ListPieces(base), ListRecoveryPieces(base)})
            for (const FoundPiece& member : found)
                if (member.ordinaryFile)
                    return member.name;
    } catch (const FileLayer::RunTimeError&) {
        // A diskette that cannot be listed is named as such when its pieces are taken.
    }
    return "";
}

std::optional<int> DisketteGathering::TakePieces(bool takesHighest)
{
    // Cleared for each diskette, so that ToldWhyNotTaken speaks of this call alone.
    m_toldWhy = false;
    std::vector<FoundPiece> pieces, recoveryPieces;
    try {
        pieces = ListPieces(m_place.PathOf(m_set.Name()));
        recoveryPieces = ListRecoveryPieces(m_place.PathOf(m_set.Name()));
    } catch (const FileLayer::RunTimeError& error) {
        // The bad diskette this mode is for: its folder cannot be read.
        TellCleanAndRetry(m_place.shown + ": " + error.Reason());
        // Nothing, rather than 0, sets a diskette that cannot be listed apart from one that gave
        // no member.
        return std::nullopt;
    }
    int taken = 0;
    for (const FoundPiece& piece : pieces)
        TakePiece(piece, takesHighest, taken);
    // Pieces first: a set whose pieces are all there needs nothing rebuilt.
    for (const FoundPiece& piece : recoveryPieces)
        TakeRecoveryPiece(piece, taken);
    // Members a check found bad are not in this number, though they are recorded as read.
    return taken;
}

void DisketteGathering::TakePiece(const FoundPiece& piece, bool takesHighest, int& taken)
{
    // Checked before Needs, which would turn down piece 6 of a 5-piece set without a word.
    const std::optional<int> count = PieceCount();
    if (piece.ordinaryFile && count && piece.number > *count) {
        m_drive.Tell(piece.name + " on " + m_place.shown + " is of another set: "
                     + (m_listed ? m_set.Checksum() + " lists " + std::to_string(*count) + " pieces"
                                 : "its recovery pieces are of a set of " + std::to_string(*count) + " pieces")
                     + "; insert a diskette of this set, or q");
        m_toldWhy = true;
        return;
    }
    if (!piece.ordinaryFile || !Needs(piece.number))
        return;
    const int number = static_cast<int>(piece.number);
    const std::optional<std::vector<unsigned char>> bytes = ReadPiece(number);
    // ReadPiece has already told why, and in a check has recorded a piece that does not match.
    if (!bytes)
        return;
    // Kept beside the file; a failure there (a full disk) is the join's, not the diskette's.
    if (m_pieces != nullptr)
        m_pieces->Add(number, *bytes);
    // Recorded only after Add has returned: if Add throws, the piece still counts as needed.
    m_taken.insert(number);
    ++taken;
    m_drive.Tell(m_set.Piece(number) + (m_listed ? ": read and checked" : ": read"));
    // Without a count, this is how far StillNeeded looks, and OfAnotherSet measures a first
    // recovery piece against it.
    if (takesHighest || !m_listed)
        m_highest = std::max(m_highest, number);
}

void DisketteGathering::TakeRecoveryPiece(const FoundPiece& piece, int& taken)
{
    if (!piece.ordinaryFile)
        return;
    // Comes before HasRecovery, because a number does not tell sets apart: recovery piece 1 of
    // another set would otherwise be passed over as already taken.
    if (const std::string why = OfAnotherSet(piece); !why.empty()) {
        m_drive.Tell(piece.name + " on " + m_place.shown + " is of another set: " + why
                     + "; insert a diskette of this set, or q");
        m_toldWhy = true;
        return;
    }
    const int number = static_cast<int>(piece.number);
    // Asked again for each recovery piece, so a join stops in the middle of a diskette once it has
    // enough.
    if (HasRecovery(number) || !NeedsRecovery())
        return;
    const std::optional<std::vector<unsigned char>> bytes = ReadRecoveryPiece(piece);
    if (!bytes)
        return;
    if (m_pieces != nullptr)
        m_pieces->AddRecovery(number, piece.shape, *bytes);
    // From here on, without a checksum file, this shape gives PieceCount and is what later
    // recovery pieces must equal, so it is set only for one that was accepted and read.
    m_shape = piece.shape;
    m_recoveryTaken.insert(number);
    ++taken;
    m_drive.Tell(piece.name + (m_listed ? ": read and checked" : ": read"));
}

std::string DisketteGathering::OfAnotherSet(const FoundPiece& piece) const
{
    if (m_listed) {
        if (m_listed->recovery.shape.recoveryPieces == 0)
            return m_set.Checksum() + " lists no recovery pieces";
        return piece.shape == m_listed->recovery.shape ? "" : m_set.Checksum() + " lists other recovery pieces";
    }
    if (m_shape.recoveryPieces > 0)
        return piece.shape == m_shape ? "" : "the recovery pieces read before are of another file";
    // With nothing to compare against, the first recovery piece is tested for sense: its shape
    // must be one the code covers, and its set no smaller than the pieces seen. A shape for 5
    // pieces is refused once piece 7 has been read.
    const std::int64_t pieces = SetLayout::PieceCount(piece.shape.fileLength);
    if (!CodeCovers(pieces, piece.shape.recoveryPieces))
        return "no set of " + std::to_string(pieces) + " pieces has " + std::to_string(piece.shape.recoveryPieces)
               + " recovery pieces";
    if (pieces < m_highest)
        return "it is of a set of " + std::to_string(pieces) + " pieces, and " + m_set.Piece(m_highest) + " was read";
    return "";
}

bool DisketteGathering::Needs(std::int64_t number) const
{
    const std::int64_t last = PieceCount().value_or(MaxPieceNumber);
    // The range is tested before the cast to int that Has needs.
    return number >= 1 && number <= last && !Has(static_cast<int>(number));
}

bool DisketteGathering::NeedsRecovery() const
{
    if (m_pieces == nullptr)
        return true;  // a check reads every one
    const std::optional<int> count = PieceCount();
    // With no count, one recovery piece is taken for the count its shape brings. With 4 pieces in
    // the set and 3 at hand, one more is taken and the next is left, unless WantOneMore was
    // called.
    return !count || MembersStillNeeded() > 0;
}

std::optional<std::vector<unsigned char>> DisketteGathering::ReadPiece(int number)
{
    const std::string name = m_set.Piece(number);
    m_drive.Working("Reading " + name + " ...");
    std::vector<unsigned char> bytes;
    try {
        // PieceCapacity is an upper limit: a longer file throws and is told like one that cannot
        // be read.
        bytes = ReadFromMedium(m_place.PathOf(name), PieceCapacity);
    } catch (const std::exception& failure) {
        TellCleanAndRetry(FileLayer::FailureReason(failure) + " on " + m_place.shown, RecoveryInItsPlace());
        return std::nullopt;
    }
    if (m_listed) {
        FileLayer::Sha256 digest;
        digest.Update(bytes.data(), bytes.size());
        // Pieces count from 1 and digests from 0. Needs has kept number within the listed pieces,
        // which keeps the index in range.
        if (digest.Finish() != m_listed->pieceDigests[static_cast<std::size_t>(number - 1)]) {
            // A join leaves the piece out of m_taken, so it is still asked for and the same
            // diskette can be tried again.
            if (m_pieces != nullptr) {
                TellCleanAndRetry(name + " on " + m_place.shown + " does not match " + m_set.Checksum(),
                                  RecoveryInItsPlace());
                return std::nullopt;
            }
            // A check names the bad diskette, and goes on with the others.
            m_drive.Tell(name + " on " + m_place.shown + " does not match " + m_set.Checksum() + ": diskette "
                         + std::to_string(number) + " is bad");
            m_toldWhy = true;
            // Marked as taken too, so that a check does not ask for it again; MembersAtHand takes
            // it off through m_bad.
            m_taken.insert(number);
            m_bad.push_back(number);
            return std::nullopt;
        }
    } else if (const std::int64_t length = SetLayout::PieceLength(m_shape.fileLength, number);
               m_shape.recoveryPieces > 0 && static_cast<std::int64_t>(bytes.size()) != length) {
        // Nothing else can be checked of it: the set's length gives each piece its own.
        TellCleanAndRetry(name + " on " + m_place.shown + " holds " + std::to_string(bytes.size()) + " bytes, not the "
                              + std::to_string(length) + " of its place in the set",
                          RecoveryInItsPlace());
        return std::nullopt;
    }
    // With neither a checksum file nor a recovery shape, whatever was read is accepted as it is.
    return bytes;
}

std::optional<std::vector<unsigned char>> DisketteGathering::ReadRecoveryPiece(const FoundPiece& piece)
{
    const int number = static_cast<int>(piece.number);
    // In a join another member can fill the same gap, so the person is offered that; a check wants
    // this very one.
    const std::string otherwise = m_pieces != nullptr ? ", or insert another diskette of the set" : "";
    m_drive.Working("Reading " + piece.name + " ...");
    std::vector<unsigned char> bytes;
    try {
        // Opened by the name found in the listing, since the name carries the shape as well as the
        // number.
        bytes = ReadFromMedium(m_place.PathOf(piece.name), PieceCapacity);
    } catch (const std::exception& failure) {
        TellCleanAndRetry(FileLayer::FailureReason(failure) + " on " + m_place.shown, otherwise);
        return std::nullopt;
    }
    if (m_listed) {
        FileLayer::Sha256 digest;
        digest.Update(bytes.data(), bytes.size());
        if (digest.Finish() == m_listed->recovery.digests[static_cast<std::size_t>(number - 1)])
            return bytes;
        if (m_pieces != nullptr) {
            TellCleanAndRetry(piece.name + " on " + m_place.shown + " does not match " + m_set.Checksum(), otherwise);
            return std::nullopt;
        }
        m_drive.Tell(piece.name + " on " + m_place.shown + " does not match " + m_set.Checksum()
                     + ": recovery diskette " + std::to_string(number) + " is bad");
        m_toldWhy = true;
        // As with pieces, a bad one counts as read, which also lowers RecoveryPiecesLeft.
        m_recoveryTaken.insert(number);
        m_badRecovery.push_back(number);
        return std::nullopt;
    }
    // Longer files have already failed in the read, so this catches short ones. A recovery piece
    // is full length whatever the length of the set's last piece.
    if (static_cast<std::int64_t>(bytes.size()) != PieceCapacity) {
        TellCleanAndRetry(piece.name + " on " + m_place.shown + " holds " + std::to_string(bytes.size())
                              + " bytes, not the " + std::to_string(PieceCapacity) + " of a recovery piece",
                          otherwise);
        return std::nullopt;
    }
    return bytes;
}

void DisketteGathering::TellCleanAndRetry(const std::string& what, const std::string& otherwise)
{
    m_drive.Tell(what + ": clean the drive and insert it again" + otherwise + ", or q");
    // Set together with the message, so the caller need not explain again why nothing was taken.
    m_toldWhy = true;
}

std::string DisketteGathering::RecoveryInItsPlace() const
{
    // Offered only while an unread recovery piece remains; bad ones already read do not count as
    // left.
    return m_pieces != nullptr && SetHasRecovery() && RecoveryPiecesLeft() > 0
               ? ", or insert a recovery diskette in its place"
               : "";
}

}  // namespace ModKestrovane

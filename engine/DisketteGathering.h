#pragma once
// The members of a set taken from the diskettes put in the drive one after another, for the
// join from diskettes: the checksum file from the last diskette, when it has one, then every
// piece still needed that a diskette holds, and for a set with recovery pieces as many of them
// as stand in for the pieces missing, each checked against the checksum file as it is read.
// Without the checksum file, a recovery piece's name tells how many pieces the set has.

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ChecksumFile.h"
#include "DisketteFiles.h"
#include "DisketteFlows.h"
#include "PieceListing.h"

namespace ModKestrovane {

class DisketteGathering {
public:
    // The members taken go to pieces, beside the container; without (a check of the
    // diskettes), nowhere: each is read, compared, and let go, and one that does not match is
    // named bad.
    DisketteGathering(const std::string& containerPath, const DiskettePlace& place, DisketteDrive& drive,
                      GatheredPieces* pieces);

    const std::optional<ListedSet>& Listed() const { return m_listed; }
    bool Has(int number) const { return m_taken.count(number) != 0; }
    bool HasRecovery(int number) const { return m_recoveryTaken.count(number) != 0; }
    // Members had from elsewhere (kept by a join before).
    void Took(const GatheredMembers& members);
    // A check's pieces and recovery pieces that did not match their lines, in the order found.
    const std::vector<int>& Bad() const { return m_bad; }
    const std::vector<int>& BadRecovery() const { return m_badRecovery; }

    // The set's recovery pieces as the checksum file lists them, or as the first recovery piece
    // read names them where there is no checksum file; K = 0 while none are known.
    RecoveryShape Shape() const;
    bool SetHasRecovery() const { return Shape().recoveryPieces > 0; }
    // How many pieces the set has, when something tells: the checksum file or a recovery piece's name.
    std::optional<int> PieceCount() const;
    // The pieces still needed: those of the set's count, or without one, 1 to the highest seen.
    std::vector<int> StillNeeded() const;
    // The good pieces and recovery pieces read, and how many more a rebuild needs (with a
    // count of pieces known; the pieces still needed otherwise).
    int MembersAtHand() const;
    int MembersStillNeeded() const;
    // The recovery pieces not read yet, good or bad.
    int RecoveryPiecesLeft() const;
    // With a count of pieces known and no checksum file: take one more member than a rebuild
    // needs, so that it can compare them.
    void WantOneMore() { m_oneMore = true; }

    // Whether the drive holds a diskette at all; says so when not.
    bool DisketteThere();
    // The checksum file on the diskette, if there is one. False, told why, when it is there but
    // cannot be used.
    bool ReadChecksumFile(bool& found);
    bool HasMarker() const;
    // The name of a piece or recovery piece of the set on the diskette ("report.doc Disk 2"),
    // or empty when it holds none.
    std::string MemberOnDiskette() const;
    // Takes every needed member on the diskette, each checked against the checksum file when
    // there is one; how many were taken, or nothing when the diskette cannot be listed (told).
    // takesHighest: without a checksum file, the diskette with the marker file tells by its
    // highest piece how many the set has.
    std::optional<int> TakePieces(bool takesHighest);
    // Whether the last TakePieces told the person why a member of the diskette was not taken
    // (damaged, unreadable, of another set), so that nothing else need be said of it.
    bool ToldWhyNotTaken() const { return m_toldWhy; }
    // Whether the diskette holds the checksum file of another set of the same name than the
    // one read first (another set's last diskette); says so when it does.
    bool HoldsAnotherSetsChecksumFile();

private:
    bool Needs(std::int64_t number) const;
    // Whether a join wants one more recovery piece.
    bool NeedsRecovery() const;
    void TakePiece(const FoundPiece& piece, bool takesHighest, int& taken);
    void TakeRecoveryPiece(const FoundPiece& piece, int& taken);
    // Why a recovery piece is not this set's, or empty when it may be.
    std::string OfAnotherSet(const FoundPiece& piece) const;
    // Piece n as the diskette holds it, checked; nothing, told why, when it cannot be used.
    std::optional<std::vector<unsigned char>> ReadPiece(int number);
    std::optional<std::vector<unsigned char>> ReadRecoveryPiece(const FoundPiece& piece);
    // "<what>: clean the drive and insert it again, or q", naming what may stand in for a member
    // that cannot be used.
    void TellCleanAndRetry(const std::string& what, const std::string& otherwise = "");
    // ", or insert a recovery diskette in its place": for a piece, while one may stand in.
    std::string RecoveryInItsPlace() const;

    SetLayout m_set;  // the set by its name alone, as a diskette holds it
    const DiskettePlace& m_place;
    DisketteDrive& m_drive;
    GatheredPieces* m_pieces;  // nullptr for a check
    std::set<int> m_taken;
    std::vector<int> m_bad;
    std::set<int> m_recoveryTaken;
    std::vector<int> m_badRecovery;
    std::optional<ListedSet> m_listed;
    RecoveryShape m_shape;  // named by the recovery pieces read, without a checksum file
    int m_highest = 0;
    bool m_oneMore = false;
    bool m_toldWhy = false;
};

}  // namespace ModKestrovane

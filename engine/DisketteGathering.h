#pragma once
// The pieces of a set taken from the diskettes put in the drive one after another, for the join
// from diskettes: the checksum file from the last diskette, when it has one, then every piece
// still needed that a diskette holds, each checked against the checksum file as it is read.

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ChecksumFile.h"
#include "DisketteFiles.h"
#include "DisketteFlows.h"

namespace ModKestrovane {

class DisketteGathering {
public:
    // The pieces taken go to pieces, beside the container; without (a check of the diskettes),
    // nowhere: each is read, compared, and let go, and one that does not match is named bad.
    DisketteGathering(const std::string& containerPath, const DiskettePlace& place, DisketteDrive& drive,
                      GatheredPieces* pieces);

    const std::optional<ListedSet>& Listed() const { return m_listed; }
    bool Has(int number) const { return m_taken.count(number) != 0; }
    // Pieces had from elsewhere (kept by a join before).
    void Took(const std::vector<int>& numbers) { m_taken.insert(numbers.begin(), numbers.end()); }
    // A check's pieces that did not match their line, in the order found.
    const std::vector<int>& Bad() const { return m_bad; }

    // The pieces still needed: with a checksum file, those it lists; without, 1 to the highest seen.
    std::vector<int> StillNeeded() const;

    // Whether the drive holds a diskette at all; says so when not.
    bool DisketteThere();
    // The checksum file on the diskette, if there is one. False, told why, when it is there but
    // cannot be used.
    bool ReadChecksumFile(bool& found);
    bool HasMarker() const;
    // Takes every needed piece on the diskette, each checked against the checksum file when
    // there is one; how many were taken, or nothing when the diskette cannot be listed (told).
    // takesHighest: without a checksum file, the diskette with the marker file tells by its
    // highest piece how many the set has.
    std::optional<int> TakePieces(bool takesHighest);
    // Whether the last TakePieces told the person why a piece of the diskette was not taken
    // (damaged, unreadable, of another set), so that nothing else need be said of it.
    bool ToldWhyNotTaken() const { return m_toldWhy; }
    // Whether the diskette holds the checksum file of another set of the same name than the
    // one read first (another set's last diskette); says so when it does.
    bool HoldsAnotherSetsChecksumFile();

private:
    bool Needs(std::int64_t number) const;
    // Piece n as the diskette holds it, checked; nothing, told why, when it cannot be used.
    std::optional<std::vector<unsigned char>> ReadPiece(int number);
    // "<what>: clean the drive and insert it again, or q"
    void TellCleanAndRetry(const std::string& what);

    SetLayout m_set;  // the set by its name alone, as a diskette holds it
    const DiskettePlace& m_place;
    DisketteDrive& m_drive;
    GatheredPieces* m_pieces;  // nullptr for a check
    std::set<int> m_taken;
    std::vector<int> m_bad;
    std::optional<ListedSet> m_listed;
    int m_highest = 0;
    bool m_toldWhy = false;
};

}  // namespace ModKestrovane

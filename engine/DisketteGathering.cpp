#include "DisketteGathering.h"

#include <algorithm>

#include "DisketteInDrive.h"
#include "FileLayer.h"
#include "PieceListing.h"
#include "SetChecksum.h"
#include "Sha256.h"

namespace ModKestrovane {

DisketteGathering::DisketteGathering(const std::string& containerPath, const DiskettePlace& place, DisketteDrive& drive,
                                     GatheredPieces* pieces)
    : m_set(FileNameFromPath(containerPath))
    , m_place(place)
    , m_drive(drive)
    , m_pieces(pieces)
{
}

std::vector<int> DisketteGathering::StillNeeded() const
{
    std::vector<int> needed;
    const int count = m_listed ? static_cast<int>(m_listed->pieceDigests.size()) : m_highest;
    for (int n = 1; n <= count; ++n)
        if (!Has(n))
            needed.push_back(n);
    return needed;
}

bool DisketteGathering::DisketteThere()
{
    if (const std::string why = WhyNoDiskette(m_place); !why.empty()) {
        m_drive.Tell(why);
        return false;
    }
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

std::optional<int> DisketteGathering::TakePieces(bool takesHighest)
{
    m_toldWhy = false;
    std::vector<FoundPiece> found;
    try {
        found = ListPieces(m_place.PathOf(m_set.Name()));
    } catch (const FileLayer::RunTimeError& error) {
        // The bad diskette this mode is for: its folder cannot be read.
        TellCleanAndRetry(m_place.shown + ": " + error.Reason());
        return std::nullopt;
    }
    int taken = 0;
    for (const FoundPiece& piece : found) {
        if (piece.ordinaryFile && m_listed && piece.number > static_cast<std::int64_t>(m_listed->pieceDigests.size())) {
            m_drive.Tell(piece.name + " on " + m_place.shown + " is of another set: " + m_set.Checksum() + " lists "
                         + std::to_string(m_listed->pieceDigests.size()) + " pieces; insert a diskette of this set, or q");
            m_toldWhy = true;
            continue;
        }
        if (!piece.ordinaryFile || !Needs(piece.number))
            continue;
        const int number = static_cast<int>(piece.number);
        const std::optional<std::vector<unsigned char>> bytes = ReadPiece(number);
        if (!bytes)
            continue;
        // Kept beside the file; a failure there (a full disk) is the join's, not the diskette's.
        if (m_pieces != nullptr)
            m_pieces->Add(number, *bytes);
        m_taken.insert(number);
        ++taken;
        m_drive.Tell(m_set.Piece(number) + (m_listed ? ": read and checked" : ": read"));
        if (takesHighest || !m_listed)
            m_highest = std::max(m_highest, number);
    }
    return taken;
}

bool DisketteGathering::Needs(std::int64_t number) const
{
    const std::int64_t last = m_listed ? static_cast<std::int64_t>(m_listed->pieceDigests.size()) : MaxPieceNumber;
    return number >= 1 && number <= last && !Has(static_cast<int>(number));
}

std::optional<std::vector<unsigned char>> DisketteGathering::ReadPiece(int number)
{
    const std::string name = m_set.Piece(number);
    m_drive.Working("Reading " + name + " ...");
    std::vector<unsigned char> bytes;
    try {
        bytes = ReadFromMedium(m_place.PathOf(name), PieceCapacity);
    } catch (const std::exception& failure) {
        TellCleanAndRetry(FileLayer::FailureReason(failure) + " on " + m_place.shown);
        return std::nullopt;
    }
    if (m_listed) {
        FileLayer::Sha256 digest;
        digest.Update(bytes.data(), bytes.size());
        if (digest.Finish() != m_listed->pieceDigests[static_cast<std::size_t>(number - 1)]) {
            if (m_pieces != nullptr) {
                TellCleanAndRetry(name + " on " + m_place.shown + " does not match " + m_set.Checksum());
                return std::nullopt;
            }
            // A check names the bad diskette, and goes on with the others.
            m_drive.Tell(name + " on " + m_place.shown + " does not match " + m_set.Checksum() + ": diskette "
                         + std::to_string(number) + " is bad");
            m_toldWhy = true;
            m_taken.insert(number);
            m_bad.push_back(number);
            return std::nullopt;
        }
    }
    return bytes;
}

void DisketteGathering::TellCleanAndRetry(const std::string& what)
{
    m_drive.Tell(what + ": clean the drive and insert it again, or q");
    m_toldWhy = true;
}

}  // namespace ModKestrovane

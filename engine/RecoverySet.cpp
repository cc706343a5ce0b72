/*
 * Finds out what set a path stands for and records the state of each of its members, judged by
 * name, kind and length and not by content. SurveyRecoverySet takes the shape from the checksum
 * file or, failing that, from the names of the recovery pieces; the shape gives the number of
 * pieces, and SurveyMembers then matches the expected names with those found in the folder.
 * SetOfChosenFile runs the same survey on each base path that a chosen file's name could belong
 * to.
 */
#include "RecoverySet.h"

#include <exception>
#include <map>

#include "FileLayer.h"
#include "ModKestrovane.h"
#include "NameHolds.h"
#include "PieceListing.h"
#include "RecoveryCode.h"
#include "SetChecksum.h"

namespace ModKestrovane {

using namespace FileLayer;

namespace {

// The checksum file's list, or why it cannot be used: missing, or not a checksum file of this
// set (kept in `error`). One that cannot be read at all throws.
std::optional<ListedSet> ReadChecksum(const std::string& base, std::string& problem, std::exception_ptr& error)
{
    try {
        std::optional<ListedSet> listed = ReadSetChecksum(base);
        if (!listed)
            problem = FileNameFromPath(SetLayout(base).Checksum()) + " is missing";
        return listed;
    } catch (const RunTimeError& failure) {
        // The operation name tells a file with bad content from one that could not be read. It
        // must stay the same as the name ReadSetChecksum throws with, or a damaged checksum file
        // would end the survey.
        if (failure.Operation() != std::string("ReadSetChecksum"))
            throw;  // a read the system refused: no reason to take the file for damaged
        problem = FileNameFromPath(SetLayout(base).Checksum()) + " is damaged: " + failure.Reason();
        // Kept beyond this handler so that SurveyRecoverySet can still throw the same error if the
        // set turns out to have no recovery pieces.
        error = std::current_exception();
        return std::nullopt;
    }
}

// Where the checksum file is of no use: the shape that the recovery pieces beside base name,
// the first whole one of a shape the code covers; K = 0 when there is none.
RecoveryShape ShapeOfRecoveryPieces(const std::string& base)
{
    // A recovery piece is always a full PieceCapacity long, so one of another length is not
    // trusted for its shape. The file length comes from a name, which could say anything, so
    // CodeCovers must accept it before it is used.
    for (const FoundPiece& piece : ListRecoveryPieces(base))
        if (piece.ordinaryFile && piece.length == PieceCapacity
            && CodeCovers(SetLayout::PieceCount(piece.shape.fileLength), piece.shape.recoveryPieces))
            return piece.shape;
    return {};
}

SurveyedMember Surveyed(std::string name, std::int64_t length, const FoundPiece* found)
{
    SurveyedMember member;
    member.name = std::move(name);
    member.length = length;
    // The order matters: a folder or a device is named as such before its length is compared.
    if (found == nullptr)
        member.state = SurveyedMember::State::Missing;
    else if (!found->ordinaryFile)
        member.state = SurveyedMember::State::NotOrdinary;
    else if (found->length != length)
        member.state = SurveyedMember::State::WrongLength;
    else
        member.state = SurveyedMember::State::Present;
    return member;
}

// Needs set.shape, set.pieces and set.listed to be filled in already.
void SurveyMembers(RecoverySet& set)
{
    const SetLayout layout(set.base);
    std::map<std::int64_t, FoundPiece> pieces, recoveryPieces;
    // emplace keeps the first entry for a number, so a second one with the same number is ignored.
    for (const FoundPiece& piece : ListPieces(set.base))
        pieces.emplace(piece.number, piece);
    for (const FoundPiece& piece : ListRecoveryPieces(set.base))
        if (piece.shape == set.shape)
            recoveryPieces.emplace(piece.number, piece);
    const auto found = [](const std::map<std::int64_t, FoundPiece>& in, std::int64_t number) {
        const auto at = in.find(number);
        return at == in.end() ? nullptr : &at->second;
    };
    // Pieces go in before recovery pieces, because a member's index is its number in the code and
    // PathOf relies on it.
    for (int number = 1; number <= set.pieces; ++number) {
        set.members.push_back(Surveyed(FileNameFromPath(layout.Piece(number)),
                                       SetLayout::PieceLength(set.shape.fileLength, number), found(pieces, number)));
        if (set.listed)
            set.members.back().listed = set.listed->pieceDigests[static_cast<std::size_t>(number - 1)];
    }
    for (int number = 1; number <= set.shape.recoveryPieces; ++number) {
        set.members.push_back(Surveyed(FileNameFromPath(layout.Recovery(number, set.shape)), PieceCapacity,
                                       found(recoveryPieces, number)));
        if (set.listed)
            set.members.back().listed = set.listed->recovery.digests[static_cast<std::size_t>(number - 1)];
    }
}

}  // namespace

std::string RecoverySet::PathOf(int member) const
{
    const SetLayout layout(base);
    // With 5 pieces, member 4 is piece 5, member 5 is recovery piece 1 and member 6 is recovery
    // piece 2.
    return member < pieces ? layout.Piece(member + 1) : layout.Recovery(member - pieces + 1, shape);
}

std::optional<RecoverySet> SurveyRecoverySet(const std::string& base, std::optional<ListedSet>* plainListed)
{
    RecoverySet set;
    set.base = base;
    std::exception_ptr checksumError;
    set.listed = ReadChecksum(base, set.checksumProblem, checksumError);
    if (set.listed) {
        // A readable list settles the matter: if it names no recovery pieces, any lying beside the
        // set are not looked for.
        if (set.listed->recovery.shape.recoveryPieces == 0) {  // a set without recovery pieces, listed as such
            if (plainListed != nullptr)
                *plainListed = std::move(set.listed);
            return std::nullopt;
        }
        set.shape = set.listed->recovery.shape;
    } else {
        set.shape = ShapeOfRecoveryPieces(base);
        if (set.shape.recoveryPieces == 0) {
            // Only a caller that asked for the plain list gets the damaged file's error; the
            // others just learn that there are no recovery pieces. A missing checksum file leaves
            // no error to throw.
            if (plainListed != nullptr && checksumError)
                std::rethrow_exception(checksumError);
            return std::nullopt;
        }
    }
    // Must come before SurveyMembers, which loops up to this number.
    set.pieces = static_cast<int>(SetLayout::PieceCount(set.shape.fileLength));
    SurveyMembers(set);
    set.markerThere = WhatHasTheName(base).kind == NameHolds::Kind::OrdinaryFile;
    return set;
}

std::string SetOfChosenFile(const std::string& chosenPath)
{
    if (chosenPath.empty())
        return chosenPath;
    const auto hasRecovery = [](const std::string& base) {
        try {
            return SurveyRecoverySet(base).has_value();
        } catch (const RunTimeError&) {
            return false;  // the join of the file itself gives the reason
        }
    };
    const SetLayout chosen(chosenPath);
    // The chosen path is tried as a base first, so a file that is itself a marker is not taken for
    // a member of some other set.
    if (FileExists(chosen.Piece(1)) || hasRecovery(chosenPath))
        return chosenPath;
    const std::string folder = chosen.Folder();
    for (const SetOfName& other : SetLayout::SetsOf(chosen.Name())) {
        // The test above already took the chosen path as a base, which is the marker's case.
        if (other.member.kind == SetMember::Kind::Marker)
            continue;
        // Without a folder the name stays relative; a leading backslash would point to the root of
        // the drive.
        const std::string base = folder.empty() ? other.base : folder + "\\" + other.base;
        if (hasRecovery(base))
            return base;
    }
    return chosenPath;
}

}  // namespace ModKestrovane

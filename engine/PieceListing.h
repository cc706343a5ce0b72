#pragma once
// The pieces of a base path as the folder holds them: every name "<base> Disk <n>" with n in
// decimal without leading zeros, found by listing the folder rather than by probing numbers,
// so that pieces beyond a gap and names that are not ordinary files are seen too.

#include <cstdint>
#include <string>
#include <vector>

#include "SetLayout.h"

namespace ModKestrovane {

struct FoundPiece {
    std::int64_t number = 0;  // capped just above the largest piece number for absurd digits
    RecoveryShape shape;      // a recovery piece's, as its name gives it
    std::string name;         // as the folder holds it ("report.doc Disk 40000"), without the folder
    bool ordinaryFile = true;  // false for a folder, a device, a pipe or a dangling link of that name
    bool folder = false;
    std::int64_t length = 0;
};

// The pieces found beside basePath, in ascending number order. Throws FileLayer::RunTimeError
// when the folder cannot be listed.
std::vector<FoundPiece> ListPieces(const std::string& basePath);
// The same for the recovery pieces ("<base> Recovery j of K for L bytes"), of every shape.
std::vector<FoundPiece> ListRecoveryPieces(const std::string& basePath);

// The count N of a complete set: ordinary files numbered 1 to N without a gap and nothing
// else, at least one. Throws FileLayer::RunTimeError naming what is wrong otherwise.
int CompleteSetCount(const std::string& basePath, const std::vector<FoundPiece>& pieces);

// Throws RunTimeError naming the first name beside basePath that would keep a new set of that
// base from joining, and that a split may not remove: a folder named like a piece, or a name
// numbered beyond the last piece a split makes. Called before a split changes anything.
void CheckNothingBlocksANewSet(const std::string& basePath);

// Deletes every piece numbered from firstNumber up to the last number a split makes, and every
// other name of a piece there that is no folder (a link that leads nowhere, a pipe): each would
// keep the set from joining. With bestEffort, a piece that cannot be deleted is left and the
// others still go; otherwise the first failure throws.
void RemovePiecesFrom(const std::string& basePath, int firstNumber, bool bestEffort);

// Deletes every recovery piece of basePath's name, of any shape, that is no folder; the first
// failure throws. Whether there was one.
bool RemoveRecoveryPieces(const std::string& basePath);

}  // namespace ModKestrovane

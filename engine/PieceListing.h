#pragma once
// The pieces of a base path as the folder holds them: every name "<base> Disk <n>" with n in
// decimal without leading zeros, found by listing the folder rather than by probing numbers,
// so that pieces beyond a gap and names that are not ordinary files are seen too.

#include <cstdint>
#include <string>
#include <vector>

namespace ModKestrovane {

struct FoundPiece {
    std::int64_t number = 0;  // capped just above the largest piece number for absurd digits
    bool ordinaryFile = true;  // false for a folder, a device or a dangling link of that name
    std::int64_t length = 0;
};

// The pieces found beside basePath, in ascending number order. Throws FileLayer::RunTimeError
// when the folder cannot be listed.
std::vector<FoundPiece> ListPieces(const std::string& basePath);

// The count N of a complete set: ordinary files numbered 1 to N without a gap and nothing
// else, at least one. Throws FileLayer::RunTimeError naming what is wrong otherwise.
int CompleteSetCount(const std::string& basePath, const std::vector<FoundPiece>& pieces);

// Deletes every ordinary piece numbered from firstNumber up. With bestEffort, a piece that
// cannot be deleted is left and the others still go; otherwise the first failure throws.
void RemovePiecesFrom(const std::string& basePath, int firstNumber, bool bestEffort);

}  // namespace ModKestrovane

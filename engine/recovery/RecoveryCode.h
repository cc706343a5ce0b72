#pragma once
// The code of the recovery pieces. A set of n pieces with K recovery pieces is a systematic
// Reed-Solomon code over GF(2^8), polynomial x^8 + x^4 + x^3 + x^2 + 1: recovery piece j holds at
// each offset b the sum over the pieces i = 1..n of c(j, i) * piece_i[b], where
// c(j, i) = 1 / ((n + j - 1) XOR (i - 1)) and every piece counts as padded with zero bytes to a
// full piece (PieceCapacity). Any n of the n + K files give back the others byte for byte. It is
// the code libisal makes with gf_gen_cauchy1_matrix(a, n + K, n) and ec_encode_data.
//
// The n + K members are counted from 0: member m is piece m + 1 for m < n, and recovery piece
// m - n + 1 from n on. The work goes a slice at a time (Combination), so a caller holds no more
// than it chooses: a split, say, one piece's slice and the K recovery pieces it adds it into.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "FieldArithmetic.h"

namespace ModKestrovane {

// The field has 256 elements: a set and its recovery pieces count at most 256 files together.
inline constexpr int LargestCodedSet = 256;

// Whether the code can give a set of that many pieces that many recovery pieces (both from 1).
bool CodeCovers(std::int64_t pieces, std::int64_t recoveryPieces);
// The most pieces a set with that many recovery pieces can have, and the most recovery pieces
// a set of that many pieces can have: 256 - K and 256 - n, 0 where there are none.
std::int64_t MostPiecesWith(std::int64_t recoveryPieces);
std::int64_t MostRecoveryPiecesFor(std::int64_t pieces);

// Buffers of `Outputs()` members made from buffers of `Sources()` others, at the same offsets.
class Combination {
public:
    Combination(const FieldArithmetic& field, int sources, int outputs, const std::vector<unsigned char>& coefficients);

    int Sources() const { return m_sources; }
    int Outputs() const { return m_outputs; }
    // Each output's first `length` bytes, from the sources' bytes at the same offsets.
    void Apply(std::size_t length, const unsigned char* const* sources, unsigned char* const* outputs) const;
    // Source s's `length` bytes added into every output at the same offsets. Outputs that start
    // as zero bytes hold what Apply gives once every source has been added, in any order and in
    // slices of any length; a source shorter than the rest counts as padded with zero bytes.
    void Add(int source, std::size_t length, const unsigned char* bytes, unsigned char* const* outputs) const;

private:
    const FieldArithmetic* m_field;
    int m_sources;
    int m_outputs;
    std::vector<unsigned char> m_prepared;
};

class RecoveryCode {
public:
    // Throws std::invalid_argument where !CodeCovers(pieces, recoveryPieces).
    RecoveryCode(int pieces, int recoveryPieces, const FieldArithmetic& field = BuildField());

    int Pieces() const { return m_pieces; }
    int RecoveryPieces() const { return m_recoveryPieces; }
    int Members() const { return m_pieces + m_recoveryPieces; }

    // Sources: the pieces in number order; outputs: the recovery pieces in number order.
    Combination Encoding() const;
    // Sources: `present`, exactly Pieces() different members in the order given; outputs:
    // `wanted`, members not among them, in the order given. Throws std::invalid_argument else.
    Combination Rebuilding(const std::vector<int>& present, const std::vector<int>& wanted) const;

private:
    std::vector<unsigned char> GeneratorRow(int member) const;
    std::vector<unsigned char> InverseOf(const std::vector<int>& present) const;

    const FieldArithmetic* m_field;
    int m_pieces;
    int m_recoveryPieces;
    std::vector<unsigned char> m_recoveryRows;  // K rows of n coefficients
};

}  // namespace ModKestrovane

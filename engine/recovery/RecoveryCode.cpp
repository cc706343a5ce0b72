/*
 * Works out which coefficients make recovery pieces from pieces, or lost members from those at
 * hand, and applies them to buffers of bytes. RecoveryCode holds the recovery rows and checks the
 * counts; Encoding and Rebuilding each turn a matrix into a Combination, which prepares it once
 * and can then be run over many slices. The arithmetic itself is left to the FieldArithmetic
 * passed in, which both classes keep by pointer, so it must outlive them.
 */
#include "RecoveryCode.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace ModKestrovane {

namespace {

// libisal counts a slice's bytes in an int: longer ones go in parts.
constexpr std::size_t LongestCall = std::size_t{1} << 30;

std::size_t Count(int a, int b)
{
    return static_cast<std::size_t>(a) * static_cast<std::size_t>(b);
}

// Moves copies of the pointers, so that a later part starts further into each buffer while the
// caller's array stays unchanged.
std::vector<const unsigned char*> Advanced(const unsigned char* const* buffers, int count, std::size_t by)
{
    std::vector<const unsigned char*> moved(buffers, buffers + count);
    for (const unsigned char*& buffer : moved)
        buffer += by;
    return moved;
}

std::vector<unsigned char*> Advanced(unsigned char* const* buffers, int count, std::size_t by)
{
    std::vector<unsigned char*> moved(buffers, buffers + count);
    for (unsigned char*& buffer : moved)
        buffer += by;
    return moved;
}

}  // namespace

// The limit is tested by subtraction, because the sum of two huge counts could overflow.
bool CodeCovers(std::int64_t pieces, std::int64_t recoveryPieces)
{
    return pieces >= 1 && recoveryPieces >= 1 && pieces <= LargestCodedSet - recoveryPieces;
}

// The largest count CodeCovers accepts beside this many recovery pieces, or 0 when there is none.
std::int64_t MostPiecesWith(std::int64_t recoveryPieces)
{
    return recoveryPieces >= 1 && recoveryPieces < LargestCodedSet ? LargestCodedSet - recoveryPieces : 0;
}

std::int64_t MostRecoveryPiecesFor(std::int64_t pieces)
{
    return pieces >= 1 && pieces < LargestCodedSet ? LargestCodedSet - pieces : 0;
}

Combination::Combination(const FieldArithmetic& field, int sources, int outputs,
                         const std::vector<unsigned char>& coefficients)
    : m_field(&field), m_sources(sources), m_outputs(outputs)
{
    // The signs are tested before Count, which would turn a negative number into a huge size. Zero
    // outputs are allowed: nothing is prepared, and Apply and Add then write nothing.
    if (sources < 1 || outputs < 0 || coefficients.size() != Count(sources, outputs))
        throw std::invalid_argument("a combination needs sources and one coefficient for each source of each output");
    if (outputs > 0)
        m_prepared = field.Prepare(sources, outputs, coefficients.data());
}

void Combination::Apply(std::size_t length, const unsigned char* const* sources, unsigned char* const* outputs) const
{
    // A length of 2.5 GiB goes as parts of 1, 1 and 0.5 GiB, each with the pointers moved on by
    // what is done.
    for (std::size_t done = 0; done < length && m_outputs > 0; done += LongestCall) {
        const int part = static_cast<int>(std::min(length - done, LongestCall));
        m_field->Combine(part, m_sources, m_outputs, m_prepared.data(),
                         Advanced(sources, m_sources, done).data(), Advanced(outputs, m_outputs, done).data());
    }
}

// Takes one source at a time, so the sources need not all be in memory together. The outputs must
// be zero before the first, and each source must be added exactly once, since a second time
// cancels the first.
void Combination::Add(int source, std::size_t length, const unsigned char* bytes, unsigned char* const* outputs) const
{
    if (source < 0 || source >= m_sources)
        throw std::invalid_argument("no such source: " + std::to_string(source));
    for (std::size_t done = 0; done < length && m_outputs > 0; done += LongestCall) {
        const int part = static_cast<int>(std::min(length - done, LongestCall));
        m_field->Add(part, m_sources, m_outputs, source, m_prepared.data(), bytes + done,
                     Advanced(outputs, m_outputs, done).data());
    }
}

RecoveryCode::RecoveryCode(int pieces, int recoveryPieces, const FieldArithmetic& field)
    : m_field(&field), m_pieces(pieces), m_recoveryPieces(recoveryPieces)
{
    if (!CodeCovers(pieces, recoveryPieces))
        throw std::invalid_argument(std::to_string(recoveryPieces) + " recovery pieces cannot cover a set of "
                                    + std::to_string(pieces) + " pieces");
    m_recoveryRows.resize(Count(recoveryPieces, pieces));
    field.RecoveryRows(pieces, recoveryPieces, m_recoveryRows.data());
}

Combination RecoveryCode::Encoding() const
{
    return Combination(*m_field, m_pieces, m_recoveryPieces, m_recoveryRows);
}

// Members count from 0, the pieces first. With 3 pieces, member 1 has the row 0 1 0, and member 4
// has the second recovery row, which starts at index 3. The range is not tested here; Rebuilding
// does that first.
std::vector<unsigned char> RecoveryCode::GeneratorRow(int member) const
{
    if (member >= m_pieces) {
        const auto start = m_recoveryRows.begin() + static_cast<std::ptrdiff_t>(Count(member - m_pieces, m_pieces));
        return {start, start + m_pieces};
    }
    std::vector<unsigned char> row(static_cast<std::size_t>(m_pieces));
    row[static_cast<std::size_t>(member)] = 1;
    return row;
}

// The inverse of the generator's rows of the members at hand: it gives the pieces from them.
std::vector<unsigned char> RecoveryCode::InverseOf(const std::vector<int>& present) const
{
    // The rows follow the order of present, so column c of the inverse belongs to present[c].
    std::vector<unsigned char> rows;
    for (const int member : present) {
        const std::vector<unsigned char> row = GeneratorRow(member);
        rows.insert(rows.end(), row.begin(), row.end());
    }
    std::vector<unsigned char> inverse(rows.size());
    // Any n rows of this generator can be inverted: a failure is a fault of the arithmetic.
    if (!m_field->Invert(rows.data(), inverse.data(), m_pieces))
        throw std::logic_error("the rows of the members at hand have no inverse");
    return inverse;
}

// The result takes its sources in the order of present and gives its outputs in the order of
// wanted. With 2 pieces, present {0, 2} and wanted {1}, the coefficients are 0x8F for member 0 and
// 3 for member 2.
Combination RecoveryCode::Rebuilding(const std::vector<int>& present, const std::vector<int>& wanted) const
{
    std::vector<bool> seen(static_cast<std::size_t>(Members()));
    // A source is taken once; a wanted member is none of the sources.
    const auto take = [&](int member, bool isSource) {
        if (member < 0 || member >= Members() || seen[static_cast<std::size_t>(member)])
            throw std::invalid_argument("member " + std::to_string(member)
                                        + (isSource ? " cannot be a source" : " cannot be rebuilt"));
        // Only sources are marked, so a member may be wanted twice and then gets two outputs. The
        // sources must all be taken before the first wanted member is tested against them.
        seen[static_cast<std::size_t>(member)] = isSource;
    };
    if (present.size() != static_cast<std::size_t>(m_pieces))
        throw std::invalid_argument("a rebuilding takes exactly as many members as there are pieces");
    for (const int member : present)
        take(member, true);
    for (const int member : wanted)
        take(member, false);

    // A member is its generator row times the pieces; the pieces are the inverse times the
    // members at hand.
    const std::vector<unsigned char> inverse = InverseOf(present);
    std::vector<unsigned char> coefficients;
    for (const int member : wanted) {
        const std::vector<unsigned char> row = GeneratorRow(member);
        for (int column = 0; column < m_pieces; ++column) {
            unsigned char sum = 0;
            // For a lost piece the row has a single 1, so the sum just picks that row of the
            // inverse; a recovery piece needs all the terms.
            for (int k = 0; k < m_pieces; ++k)
                sum ^= m_field->Multiply(row[static_cast<std::size_t>(k)], inverse[Count(k, m_pieces) + static_cast<std::size_t>(column)]);
            coefficients.push_back(sum);
        }
    }
    return Combination(*m_field, m_pieces, static_cast<int>(wanted.size()), coefficients);
}

}  // namespace ModKestrovane

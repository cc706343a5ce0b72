// The recovery code on each arithmetic this build has: its recovery pieces are the formula's,
// any n of the n + K members give back the others, and a slice at a time adds up to the whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <string>

#include "CodeBytes.h"
#include "RecoveryCode.h"
#include "SetLayout.h"

using namespace ModKestrovane;
using namespace RecoveryTesting;

namespace {

struct Field {
    const char* name;
    const FieldArithmetic& (*get)();
};

void PrintTo(const Field& field, std::ostream* out)
{
    *out << field.name;
}

class RecoveryCodeTest : public testing::TestWithParam<Field> {
protected:
    const FieldArithmetic& Arithmetic() const { return GetParam().get(); }

    std::vector<Bytes> Encoded(const RecoveryCode& code, const std::vector<Bytes>& padded) const
    {
        std::vector<Bytes> recovery(static_cast<std::size_t>(code.RecoveryPieces()), Bytes(padded[0].size()));
        code.Encoding().Apply(padded[0].size(), Sources(padded).data(), Outputs(recovery).data());
        return recovery;
    }
};

// n pieces of `capacity` bytes but the last, which holds `lastLength`.
std::vector<Bytes> RandomPieces(std::mt19937& random, int n, std::size_t capacity, std::size_t lastLength)
{
    std::vector<Bytes> pieces;
    for (int i = 1; i <= n; ++i)
        pieces.push_back(RandomBytes(random, i == n ? lastLength : capacity));
    return pieces;
}

std::vector<Bytes> Padded(std::vector<Bytes> pieces, std::size_t capacity)
{
    for (Bytes& piece : pieces)
        piece.resize(capacity);
    return pieces;
}

}  // namespace

// Worked by hand: 1/2 = 0x8E and 1/3 = 0xF4 in this field, so one recovery piece of two pieces
// holding 1 and 1 holds 0x8E + 0xF4 = 0x7A.
TEST_P(RecoveryCodeTest, GivesTheWorkedAnswers)
{
    const struct {
        std::vector<Bytes> pieces;
        std::vector<Bytes> recovery;
    } cases[] = {
        {{{0x01}, {0x01}}, {{0x7A}}},
        {{{0x01, 0x02, 0x03}}, {{0x01, 0x02, 0x03}, {0x8E, 0x01, 0x8F}, {0xF4, 0xF5, 0x01}}},
        {{{0x00, 0x01, 0xFF, 0x80}, {0x12, 0x34, 0x56, 0x78}, {0xDE, 0xAD, 0x00, 0x00}},
         {{0xD7, 0x43, 0x7E, 0xB7}, {0xD4, 0x52, 0x13, 0x38}}},
    };
    for (const auto& c : cases) {
        const RecoveryCode code(static_cast<int>(c.pieces.size()), static_cast<int>(c.recovery.size()), Arithmetic());
        EXPECT_EQ(Encoded(code, c.pieces), c.recovery);
    }
}

// Every piece but the last full, the last shorter and counted as padded with zero bytes; both
// ways of coding (whole padded slices, and each piece's own bytes added in) give the formula's.
TEST_P(RecoveryCodeTest, RecoveryPiecesAreTheFormulas)
{
    const struct {
        int pieces, recoveryPieces;
        std::size_t capacity, lastLength;
    } cases[] = {
        {1, 1, 67, 67},      {2, 1, 67, 1},     {3, 2, 67, 13},    {10, 4, 67, 66},
        {255, 1, 67, 40},    {1, 255, 67, 5},   {128, 128, 67, 67}, {100, 156, 33, 32},
        {3, 2, static_cast<std::size_t>(PieceCapacity), 84712},
    };
    std::mt19937 random(34);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.pieces) + " pieces, " + std::to_string(c.recoveryPieces) + " recovery pieces");
        const std::vector<Bytes> pieces = RandomPieces(random, c.pieces, c.capacity, c.lastLength);
        const std::vector<Bytes> expected = RecoveryByTheFormula(pieces, c.recoveryPieces, c.capacity);
        const RecoveryCode code(c.pieces, c.recoveryPieces, Arithmetic());
        EXPECT_EQ(Encoded(code, Padded(pieces, c.capacity)), expected);

        std::vector<Bytes> added(expected.size(), Bytes(c.capacity));
        const Combination encoding = code.Encoding();
        for (int i = 0; i < c.pieces; ++i)
            encoding.Add(i, pieces[static_cast<std::size_t>(i)].size(), pieces[static_cast<std::size_t>(i)].data(),
                         Outputs(added).data());
        EXPECT_EQ(added, expected);
    }
}

// Losses of each kind: single members, the last pieces, a piece and a recovery piece, every
// recovery piece, and random ones up to K. The first n members left rebuild every lost one.
TEST_P(RecoveryCodeTest, AnyPiecesAtHandRebuildTheRest)
{
    const struct {
        int pieces, recoveryPieces;
    } sizes[] = {{1, 1}, {2, 1}, {5, 3}, {12, 4}, {40, 40}, {250, 6}, {255, 1}, {1, 255}};
    std::mt19937 random(3434);
    for (const auto& size : sizes) {
        const int n = size.pieces, members = size.pieces + size.recoveryPieces;
        std::vector<std::vector<int>> losses;
        // Each member alone; of a large set (each of whose rebuildings inverts a large matrix)
        // its first, middle and last piece, and its first and last recovery piece.
        if (members <= 64) {
            for (int m = 0; m < members; ++m)
                losses.push_back({m});
        } else {
            for (const int m : {0, n / 2, n - 1, n, members - 1})
                losses.push_back({m});
        }
        std::vector<int> lastPieces(static_cast<std::size_t>(std::min(n, size.recoveryPieces)));
        std::iota(lastPieces.begin(), lastPieces.end(), n - static_cast<int>(lastPieces.size()));
        losses.push_back(lastPieces);
        if (size.recoveryPieces >= 2)
            losses.push_back({0, members - 1});
        std::vector<int> allRecovery(static_cast<std::size_t>(size.recoveryPieces));
        std::iota(allRecovery.begin(), allRecovery.end(), n);
        losses.push_back(allRecovery);
        for (int draw = 0; draw < 5; ++draw) {
            std::vector<int> all(static_cast<std::size_t>(members));
            std::iota(all.begin(), all.end(), 0);
            std::shuffle(all.begin(), all.end(), random);
            all.resize(1 + random() % static_cast<unsigned>(size.recoveryPieces));
            losses.push_back(all);
        }

        const std::vector<Bytes> pieces = RandomPieces(random, n, 97, 97);
        const RecoveryCode code(n, size.recoveryPieces, Arithmetic());
        std::vector<Bytes> everyMember = pieces;
        for (Bytes& recovery : Encoded(code, pieces))
            everyMember.push_back(recovery);

        for (const std::vector<int>& lost : losses) {
            std::vector<int> present;
            std::vector<Bytes> atHand;
            for (int m = 0; m < members && static_cast<int>(present.size()) < n; ++m)
                if (std::find(lost.begin(), lost.end(), m) == lost.end()) {
                    present.push_back(m);
                    atHand.push_back(everyMember[static_cast<std::size_t>(m)]);
                }
            std::vector<Bytes> rebuilt(lost.size(), Bytes(97));
            code.Rebuilding(present, lost).Apply(97, Sources(atHand).data(), Outputs(rebuilt).data());
            for (std::size_t k = 0; k < lost.size(); ++k)
                EXPECT_EQ(rebuilt[k], everyMember[static_cast<std::size_t>(lost[k])])
                    << "member " << lost[k] << " of " << n << " + " << size.recoveryPieces;
        }
    }
}

// Added in slices of uneven lengths, the sources in a shuffled order, the outputs end as Apply's.
TEST_P(RecoveryCodeTest, SlicesInAnyOrderAddUpToTheWhole)
{
    std::mt19937 random(343434);
    const int n = 9, recoveryPieces = 3;
    const std::size_t length = 5000;
    const std::vector<Bytes> sources = RandomPieces(random, n, length, length);
    const RecoveryCode code(n, recoveryPieces, Arithmetic());
    const Combination combinations[] = {code.Encoding(), code.Rebuilding({0, 1, 2, 3, 5, 6, 8, 9, 11}, {4, 7, 10})};
    for (const Combination& combination : combinations) {
        std::vector<Bytes> whole(3, Bytes(length));
        combination.Apply(length, Sources(sources).data(), Outputs(whole).data());

        struct Slice {
            int source;
            std::size_t start, end;
        };
        std::vector<Slice> slices;
        for (int s = 0; s < n; ++s)
            for (std::size_t start = 0, end = 0; start < length; start = end) {
                end = std::min(length, start + 1 + random() % 700);
                slices.push_back({s, start, end});
            }
        std::shuffle(slices.begin(), slices.end(), random);
        std::vector<Bytes> added(3, Bytes(length));
        for (const Slice& slice : slices) {
            std::vector<unsigned char*> at = Outputs(added);
            for (unsigned char*& output : at)
                output += slice.start;
            combination.Add(slice.source, slice.end - slice.start,
                            sources[static_cast<std::size_t>(slice.source)].data() + slice.start, at.data());
        }
        EXPECT_EQ(added, whole);
    }
}

const Field EveryField[] = {
    {"portable", &PortableField},
#if !defined(_WIN32)
    {"isal", &IsalField},
#endif
};
INSTANTIATE_TEST_SUITE_P(Fields, RecoveryCodeTest, testing::ValuesIn(EveryField),
                         [](const testing::TestParamInfo<Field>& field) { return std::string(field.param.name); });

// A set and its recovery pieces count at most 256 files: the limits on either side, and a code
// asked for beyond them refused.
TEST(RecoveryCode, CoversAtMost256FilesInAll)
{
    const struct {
        std::int64_t pieces, recoveryPieces;
        bool covered;
    } cases[] = {
        {1, 1, true},     {255, 1, true},  {1, 255, true},  {128, 128, true}, {252, 4, true},
        {253, 4, false},  {256, 1, false}, {1, 256, false}, {0, 1, false},    {1, 0, false},
        {1474, 1, false}, {-1, 2, false},  {2, -1, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CodeCovers(c.pieces, c.recoveryPieces), c.covered) << c.pieces << " + " << c.recoveryPieces;
        if (!c.covered && c.pieces < 1000 && c.recoveryPieces < 1000) {
            EXPECT_THROW(RecoveryCode(static_cast<int>(c.pieces), static_cast<int>(c.recoveryPieces)),
                         std::invalid_argument);
        }
    }
    EXPECT_EQ(MostPiecesWith(1), 255);
    EXPECT_EQ(MostPiecesWith(4), 252);
    EXPECT_EQ(MostPiecesWith(255), 1);
    EXPECT_EQ(MostPiecesWith(256), 0);
    EXPECT_EQ(MostPiecesWith(0), 0);
    EXPECT_EQ(MostRecoveryPiecesFor(3), 253);
    EXPECT_EQ(MostRecoveryPiecesFor(255), 1);
    EXPECT_EQ(MostRecoveryPiecesFor(256), 0);
    EXPECT_EQ(MostRecoveryPiecesFor(1474), 0);
}

TEST(RecoveryCode, RefusesARebuildingItCannotMake)
{
    const RecoveryCode code(3, 2);
    const struct {
        std::vector<int> present, wanted;
    } cases[] = {
        {{0, 1}, {2}},           // fewer members at hand than pieces
        {{0, 1, 2, 3}, {4}},     // more
        {{0, 1, 1}, {2}},        // one member twice
        {{0, 1, 3}, {1}},        // a member at hand wanted
        {{0, 1, 5}, {2}},        // no such member
        {{0, 1, -1}, {2}},
        {{0, 1, 2}, {5}},
    };
    for (const auto& c : cases)
        EXPECT_THROW(code.Rebuilding(c.present, c.wanted), std::invalid_argument);
    EXPECT_NO_THROW(code.Rebuilding({4, 3, 0}, {2, 1}));
}

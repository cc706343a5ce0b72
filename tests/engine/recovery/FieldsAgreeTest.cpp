// Our own arithmetic, the Windows build's, held byte for byte to libisal's, the Linux build's:
// the same generator for every set the field covers, the same inverses, and the same recovery
// and rebuilt pieces on random sets of many sizes, K and losses.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>

#include "CodeBytes.h"
#include "RecoveryCode.h"

using namespace ModKestrovane;
using namespace RecoveryTesting;

namespace {

const FieldArithmetic& Ours = PortableField();
const FieldArithmetic& Isal = IsalField();

// Lengths around libisal's vector widths and its short-slice path, and longer ones.
std::size_t RandomLength(std::mt19937& random)
{
    static const std::size_t edges[] = {0, 1, 15, 16, 17, 31, 32, 33, 63, 64, 65, 127, 128, 129, 1000};
    if (random() % 2 == 0)
        return edges[random() % std::size(edges)];
    return random() % 70000;
}

// Any set size, K up to what the field leaves for it (mostly small, as a user asks).
std::pair<int, int> RandomShape(std::mt19937& random)
{
    const int n = random() % 8 == 0 ? 1 + static_cast<int>(random() % 255) : 1 + static_cast<int>(random() % 40);
    const int most = LargestCodedSet - n;
    const int k = random() % 4 == 0 ? 1 + static_cast<int>(random() % static_cast<unsigned>(most))
                                    : std::min(most, 1 + static_cast<int>(random() % 6));
    return {n, k};
}

std::vector<Bytes> Applied(const Combination& combination, const std::vector<Bytes>& sources, std::size_t length)
{
    std::vector<Bytes> outputs(static_cast<std::size_t>(combination.Outputs()), Bytes(length));
    combination.Apply(length, Sources(sources).data(), Outputs(outputs).data());
    return outputs;
}

// Each source added whole, in reverse order, into outputs that start as zero bytes.
std::vector<Bytes> Added(const Combination& combination, const std::vector<Bytes>& sources, std::size_t length)
{
    std::vector<Bytes> outputs(static_cast<std::size_t>(combination.Outputs()), Bytes(length));
    for (int s = combination.Sources() - 1; s >= 0; --s)
        combination.Add(s, length, sources[static_cast<std::size_t>(s)].data(), Outputs(outputs).data());
    return outputs;
}

std::size_t At(int row, int column, int size)
{
    return static_cast<std::size_t>(row * size + column);
}

Bytes SlowMatrixProduct(const Bytes& a, const Bytes& b, int size)
{
    Bytes product(a.size());
    for (int row = 0; row < size; ++row)
        for (int column = 0; column < size; ++column)
            for (int k = 0; k < size; ++k)
                product[At(row, column, size)] ^= SlowProduct(a[At(row, k, size)], b[At(k, column, size)]);
    return product;
}

bool IsIdentity(const Bytes& matrix, int size)
{
    for (int row = 0; row < size; ++row)
        for (int column = 0; column < size; ++column)
            if (matrix[At(row, column, size)] != (row == column ? 1 : 0))
                return false;
    return true;
}

}  // namespace

TEST(FieldsAgree, TheLinuxProgramsUseLibisal)
{
    EXPECT_EQ(&BuildField(), &Isal);
}

TEST(FieldsAgree, ProductsAgree)
{
    for (unsigned a = 0; a < 256; ++a)
        for (unsigned b = 0; b < 256; ++b)
            ASSERT_EQ(Ours.Multiply(static_cast<unsigned char>(a), static_cast<unsigned char>(b)),
                      Isal.Multiply(static_cast<unsigned char>(a), static_cast<unsigned char>(b)))
                << a << " * " << b;
}

// The rows of K = 256 - n hold those of every smaller K: this is every generator there is.
TEST(FieldsAgree, GeneratorsAgreeForEverySetSize)
{
    for (int n = 1; n < LargestCodedSet; ++n) {
        const int k = LargestCodedSet - n;
        Bytes ours(static_cast<std::size_t>(n * k)), isal(ours.size());
        Ours.RecoveryRows(n, k, ours.data());
        Isal.RecoveryRows(n, k, isal.data());
        ASSERT_EQ(ours, isal) << n << " pieces";
    }
}

// Random matrices, some with a row made of others (no inverse): the same answer and inverse.
TEST(FieldsAgree, InversesAgree)
{
    std::mt19937 random(34);
    for (int draw = 0; draw < 300; ++draw) {
        const int size = draw < 297 ? 1 + draw % 40 : 253 + draw % 3;
        Bytes matrix = RandomBytes(random, static_cast<std::size_t>(size * size));
        const bool singular = size > 1 && draw % 5 == 0;
        if (singular) {
            const std::size_t from = static_cast<std::size_t>(size) * (random() % static_cast<unsigned>(size - 1));
            std::copy_n(matrix.begin() + static_cast<std::ptrdiff_t>(from), size,
                        matrix.end() - size);  // the last row a copy of another
        }
        Bytes ours = matrix, isal = matrix, oursInverse(matrix.size()), isalInverse(matrix.size());
        const bool oursInverted = Ours.Invert(ours.data(), oursInverse.data(), size);
        ASSERT_EQ(oursInverted, Isal.Invert(isal.data(), isalInverse.data(), size)) << "size " << size;
        if (singular) {
            EXPECT_FALSE(oursInverted) << "size " << size;
        }
        if (oursInverted) {
            EXPECT_EQ(oursInverse, isalInverse) << "size " << size;
            EXPECT_TRUE(IsIdentity(SlowMatrixProduct(matrix, oursInverse, size), size)) << "size " << size;
        }
    }
}

TEST(FieldsAgree, RandomSetsAreCodedAndRebuiltAlike)
{
    std::mt19937 random(3434);
    for (int draw = 0; draw < 100; ++draw) {
        const auto [n, k] = RandomShape(random);
        const std::size_t length = RandomLength(random);
        SCOPED_TRACE(std::to_string(n) + " + " + std::to_string(k) + " members of " + std::to_string(length) + " bytes");
        std::vector<Bytes> members;
        for (int i = 0; i < n; ++i)
            members.push_back(RandomBytes(random, length));
        const RecoveryCode ours(n, k, Ours), isal(n, k, Isal);

        const std::vector<Bytes> recovery = Applied(isal.Encoding(), members, length);
        ASSERT_EQ(Applied(ours.Encoding(), members, length), recovery);
        ASSERT_EQ(Added(ours.Encoding(), members, length), recovery);
        ASSERT_EQ(Added(isal.Encoding(), members, length), recovery);
        members.insert(members.end(), recovery.begin(), recovery.end());

        std::vector<int> order(static_cast<std::size_t>(n + k));
        std::iota(order.begin(), order.end(), 0);
        std::shuffle(order.begin(), order.end(), random);
        const std::size_t lost = 1 + random() % static_cast<unsigned>(k);
        const std::vector<int> wanted(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(lost));
        const std::vector<int> present(order.end() - n, order.end());
        std::vector<Bytes> atHand;
        for (const int m : present)
            atHand.push_back(members[static_cast<std::size_t>(m)]);

        const std::vector<Bytes> rebuilt = Applied(isal.Rebuilding(present, wanted), atHand, length);
        ASSERT_EQ(Applied(ours.Rebuilding(present, wanted), atHand, length), rebuilt);
        for (std::size_t w = 0; w < wanted.size(); ++w)
            ASSERT_EQ(rebuilt[w], members[static_cast<std::size_t>(wanted[w])]) << "member " << wanted[w];
    }
}

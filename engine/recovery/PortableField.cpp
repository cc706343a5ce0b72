// Our own GF(2^8) arithmetic, for the build that has no libisal. The bytes it gives are
// libisal's: the field is the same, and a combination or an inverse has one right answer.
#include <array>
#include <cstddef>
#include <cstring>
#include <utility>

#include "FieldArithmetic.h"

namespace ModKestrovane {

namespace {

constexpr unsigned Polynomial = 0x11D;  // x^8 + x^4 + x^3 + x^2 + 1

// Powers of 2, the field's generator, and their logarithms; exp runs twice round so that a sum
// of two logarithms needs no reduction.
struct LogTables {
    // Two logarithms add up to at most 254 + 254 = 508, so every index Product forms lies inside
    // the table.
    std::array<unsigned char, 510> exp{};
    // log[0] keeps its 0 although zero has no logarithm, so callers must deal with zero before
    // they look here.
    std::array<int, 256> log{};

    LogTables()
    {
        unsigned value = 1;
        for (std::size_t power = 0; power < 255; ++power) {
            exp[power] = exp[power + 255] = static_cast<unsigned char>(value);
            log[value] = static_cast<int>(power);
            // Doubling 0x80 gives 0x100, which the polynomial folds back into a byte as 0x1D.
            value <<= 1;
            if (value & 0x100)
                value ^= Polynomial;
        }
    }
};

const LogTables& Logs()
{
    static const LogTables tables;
    return tables;
}

// Multiplies by adding logarithms: 2 times 0x80 is exp[1 + 7], which is 0x1D.
unsigned char Product(unsigned char a, unsigned char b)
{
    if (a == 0 || b == 0)
        return 0;
    const LogTables& t = Logs();
    return t.exp[static_cast<std::size_t>(t.log[a] + t.log[b])];
}

// Takes the logarithm from 255, the length of the cycle of powers: for 2 that gives exp[254], or
// 0x8E, and 2 times 0x8E is 1 again. For 1 the index is 255, the start of exp's second round.
unsigned char Inverse(unsigned char a)
{
    const LogTables& t = Logs();
    return t.exp[static_cast<std::size_t>(255 - t.log[a])];  // a != 0
}

// Every product, one row of 256 a coefficient: a slice is combined by looking its bytes up.
struct ProductTable {
    std::array<std::array<unsigned char, 256>, 256> rows{};

    ProductTable()
    {
        for (unsigned a = 0; a < 256; ++a)
            for (unsigned b = 0; b < 256; ++b)
                rows[a][b] = Product(static_cast<unsigned char>(a), static_cast<unsigned char>(b));
    }
};

const std::array<unsigned char, 256>& ProductsOf(unsigned char coefficient)
{
    static const ProductTable table;
    return table.rows[coefficient];
}

// Adds the multiple onto what output already holds. A negative length would become a huge count in
// the cast.
void AddMultiple(int length, unsigned char coefficient, const unsigned char* bytes, unsigned char* output)
{
    const std::size_t count = static_cast<std::size_t>(length);
    if (coefficient == 0)
        return;
    if (coefficient == 1) {
        for (std::size_t b = 0; b < count; ++b)
            output[b] ^= bytes[b];
        return;
    }
    const std::array<unsigned char, 256>& products = ProductsOf(coefficient);
    for (std::size_t b = 0; b < count; ++b)
        output[b] ^= products[bytes[b]];
}

std::size_t At(int row, int column, int width)
{
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(column);
}

void SwapRows(unsigned char* matrix, int first, int second, int size)
{
    for (int column = 0; column < size; ++column)
        std::swap(matrix[At(first, column, size)], matrix[At(second, column, size)]);
}

class Portable final : public FieldArithmetic {
public:
    unsigned char Multiply(unsigned char a, unsigned char b) const override { return Product(a, b); }

    // Inverse never gets 0 here, because pieces + j is at least pieces and i is below it. With 3
    // pieces, row 0 holds the inverses of 3, 2 and 1. The cast to a byte loses nothing while
    // pieces + recoveryPieces is at most 256.
    void RecoveryRows(int pieces, int recoveryPieces, unsigned char* rows) const override
    {
        for (int j = 0; j < recoveryPieces; ++j)
            for (int i = 0; i < pieces; ++i)
                rows[At(j, i, pieces)] = Inverse(static_cast<unsigned char>((pieces + j) ^ i));
    }

    // Gauss-Jordan: row steps turn matrix into the identity, and the same steps turn inverse from
    // the identity into the result. When it returns false, both are left half worked.
    bool Invert(unsigned char* matrix, unsigned char* inverse, int size) const override
    {
        std::memset(inverse, 0, At(size, 0, size));
        for (int i = 0; i < size; ++i)
            inverse[At(i, i, size)] = 1;
        for (int column = 0; column < size; ++column) {
            // The rows above are already used as pivots, so the search starts at this one. If no
            // nonzero entry is left, the matrix has no inverse.
            int pivot = column;
            while (pivot < size && matrix[At(pivot, column, size)] == 0)
                ++pivot;
            if (pivot == size)
                return false;
            SwapRows(matrix, column, pivot, size);
            SwapRows(inverse, column, pivot, size);
            // Copied before the loop, which overwrites the entry it comes from.
            const unsigned char scale = Inverse(matrix[At(column, column, size)]);
            for (int c = 0; c < size; ++c) {
                matrix[At(column, c, size)] = Product(scale, matrix[At(column, c, size)]);
                inverse[At(column, c, size)] = Product(scale, inverse[At(column, c, size)]);
            }
            for (int row = 0; row < size; ++row) {
                const unsigned char factor = matrix[At(row, column, size)];
                // The pivot row is passed over, as adding it to itself would make it zero.
                if (row == column || factor == 0)
                    continue;
                AddMultiple(size, factor, matrix + At(column, 0, size), matrix + At(row, 0, size));
                AddMultiple(size, factor, inverse + At(column, 0, size), inverse + At(row, 0, size));
            }
        }
        return true;
    }

    // The coefficients themselves: each is looked up in the product table as it is used.
    std::vector<unsigned char> Prepare(int sources, int rows, const unsigned char* coefficients) const override
    {
        return {coefficients, coefficients + At(rows, 0, sources)};
    }

    void Combine(int length, int sources, int rows, const unsigned char* prepared,
                 const unsigned char* const* sourceBytes, unsigned char* const* outputs) const override
    {
        // Add only accumulates, so the outputs have to start at zero. An output that shared memory
        // with a source would wipe it here before it is read.
        for (int r = 0; r < rows; ++r)
            std::memset(outputs[r], 0, static_cast<std::size_t>(length));
        for (int s = 0; s < sources; ++s)
            Add(length, sources, rows, s, prepared, sourceBytes[s], outputs);
    }

    // Called once for each source, in whatever order, on outputs that began as zero, this gives
    // the same bytes as Combine.
    void Add(int length, int sources, int rows, int source, const unsigned char* prepared,
             const unsigned char* bytes, unsigned char* const* outputs) const override
    {
        for (int r = 0; r < rows; ++r)
            AddMultiple(length, prepared[At(r, source, sources)], bytes, outputs[r]);
    }
};

}  // namespace

// The object lasts until the program ends, so the pointer a Combination keeps to it stays valid.
const FieldArithmetic& PortableField()
{
    static const Portable field;
    return field;
}

}  // namespace ModKestrovane

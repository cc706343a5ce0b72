#pragma once
// The arithmetic under the recovery pieces' code: GF(2^8) with the polynomial
// x^8 + x^4 + x^3 + x^2 + 1 (0x11D), addition being XOR. Two implementations give the same
// bytes: libisal's, which the Linux build uses, and our own portable one, which the 32-bit
// Windows build uses (it has no build of libisal). Both are built on Linux, where a test holds
// the one to the other; BuildField() is the one this build's program uses.
//
// Matrices are row after row, one coefficient a byte. A combination of `sources` buffers into
// `rows` buffers is prepared once (Prepare) and then applied to slices of any length.

#include <vector>

namespace ModKestrovane {

class FieldArithmetic {
public:
    FieldArithmetic() = default;
    FieldArithmetic(const FieldArithmetic&) = delete;
    FieldArithmetic& operator=(const FieldArithmetic&) = delete;
    virtual ~FieldArithmetic() = default;

    virtual unsigned char Multiply(unsigned char a, unsigned char b) const = 0;
    // The rows of the recovery pieces in the code's generator, K rows of n coefficients:
    // row j - 1 holds 1 / ((n + j - 1) XOR (i - 1)) for i = 1..n. Needs n + K <= 256.
    virtual void RecoveryRows(int pieces, int recoveryPieces, unsigned char* rows) const = 0;
    // The inverse of a size x size matrix; false when it has none. Overwrites matrix.
    virtual bool Invert(unsigned char* matrix, unsigned char* inverse, int size) const = 0;

    // What Combine and Add need of a rows x sources matrix of coefficients.
    virtual std::vector<unsigned char> Prepare(int sources, int rows, const unsigned char* coefficients) const = 0;
    // outputs[r][b] = the sum over s of coefficient(r, s) * sourceBytes[s][b], for b < length.
    virtual void Combine(int length, int sources, int rows, const unsigned char* prepared,
                         const unsigned char* const* sourceBytes, unsigned char* const* outputs) const = 0;
    // outputs[r][b] += coefficient(r, source) * bytes[b], for b < length.
    virtual void Add(int length, int sources, int rows, int source, const unsigned char* prepared,
                     const unsigned char* bytes, unsigned char* const* outputs) const = 0;
};

// Ours: log and exp tables, a product table made from them, Gauss-Jordan for the inverse.
const FieldArithmetic& PortableField();
#if !defined(_WIN32)
// libisal's: gf_gen_cauchy1_matrix, gf_invert_matrix, ec_init_tables, ec_encode_data(_update).
const FieldArithmetic& IsalField();
#endif
// The one this build uses.
const FieldArithmetic& BuildField();

}  // namespace ModKestrovane

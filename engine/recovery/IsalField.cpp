// libisal's GF(2^8) arithmetic: the fast, well-kept one, with the processor's vector
// instructions where it has them.
#include <isa-l/erasure_code.h>

#include <cstddef>
#include <cstring>

#include "FieldArithmetic.h"

namespace ModKestrovane {

namespace {

std::size_t Count(int a, int b)
{
    return static_cast<std::size_t>(a) * static_cast<std::size_t>(b);
}

// libisal reads the sources and the tables without writing them, but its prototypes do not
// say const.
unsigned char* Writable(const unsigned char* bytes)
{
    return const_cast<unsigned char*>(bytes);
}

unsigned char** Writable(const unsigned char* const* buffers)
{
    return const_cast<unsigned char**>(buffers);
}

class Isal final : public FieldArithmetic {
public:
    unsigned char Multiply(unsigned char a, unsigned char b) const override { return gf_mul(a, b); }

    void RecoveryRows(int pieces, int recoveryPieces, unsigned char* rows) const override
    {
        // The whole generator, the pieces' identity rows first.
        std::vector<unsigned char> generator(Count(pieces + recoveryPieces, pieces));
        gf_gen_cauchy1_matrix(generator.data(), pieces + recoveryPieces, pieces);
        std::memcpy(rows, generator.data() + Count(pieces, pieces), Count(recoveryPieces, pieces));
    }

    bool Invert(unsigned char* matrix, unsigned char* inverse, int size) const override
    {
        return gf_invert_matrix(matrix, inverse, size) == 0;
    }

    // 32 bytes of tables a coefficient.
    std::vector<unsigned char> Prepare(int sources, int rows, const unsigned char* coefficients) const override
    {
        std::vector<unsigned char> tables(32 * Count(sources, rows));
        ec_init_tables(sources, rows, Writable(coefficients), tables.data());
        return tables;
    }

    void Combine(int length, int sources, int rows, const unsigned char* prepared,
                 const unsigned char* const* sourceBytes, unsigned char* const* outputs) const override
    {
        ec_encode_data(length, sources, rows, Writable(prepared), Writable(sourceBytes),
                       const_cast<unsigned char**>(outputs));
    }

    void Add(int length, int sources, int rows, int source, const unsigned char* prepared,
             const unsigned char* bytes, unsigned char* const* outputs) const override
    {
        ec_encode_data_update(length, sources, rows, source, Writable(prepared), Writable(bytes),
                              const_cast<unsigned char**>(outputs));
    }
};

}  // namespace

const FieldArithmetic& IsalField()
{
    static const Isal field;
    return field;
}

}  // namespace ModKestrovane

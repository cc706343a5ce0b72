// The arithmetic this build's programs use, as engine/recovery/CMakeLists.txt chose it.
#include "FieldArithmetic.h"

namespace ModKestrovane {

const FieldArithmetic& BuildField()
{
#if KESTROVANE_RECOVERY_ISAL
    return IsalField();
#else
    return PortableField();
#endif
}

}  // namespace ModKestrovane

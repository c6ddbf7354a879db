/*
 * Hands out one process-wide object, built on the first call.
 */
#include "core/VarGlob.h"

namespace tavix {

VarGlob& Glob()
{
    static VarGlob state;
    return state;
}

}  // namespace tavix

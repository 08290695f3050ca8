/*
 * Holds only dummy(), which writes a trace line.
 */
#include "extension/facade/GCAchievement.h"

#include "runtime/core/Trace.h"

namespace ext {

void GCAchievement::dummy() {
    rt::trace("GCAchievement dummy()");
}

}  // namespace ext

/*
 * Holds only a dummy that writes one trace line.
 */
#include "extension/facade/InternalMessages.h"

#include "runtime/core/Trace.h"

namespace ext {

void InternalMessages::dummy() {
    rt::trace("InternalMessages dummy()");
}

}  // namespace ext

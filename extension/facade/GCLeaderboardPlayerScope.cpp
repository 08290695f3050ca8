/*
 * Holds only a dummy that writes one trace line.
 */
#include "extension/facade/GCLeaderboardPlayerScope.h"

#include "runtime/core/Trace.h"

namespace ext {

void GCLeaderboardPlayerScope::dummy() {
    rt::trace("GCLeaderboardPlayerScope dummy()");
}

}  // namespace ext

/*
 * Holds only a dummy that writes one trace line.
 */
#include "extension/facade/GCLeaderboardTimeScope.h"

#include "runtime/core/Trace.h"

namespace ext {

void GCLeaderboardTimeScope::dummy() {
    rt::trace("GCLeaderboardTimeScope dummy()");
}

}  // namespace ext

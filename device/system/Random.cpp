/*
 * Scales the runtime's seeded draw by the bound and truncates it.
 */
#include "device/system/Random.h"

#include "runtime/core/Runtime.h"

namespace dev {

std::uint32_t uniformRandom(std::uint32_t upperBound) {
    if (upperBound == 0)
        return 0;
    const double draw = rt::Runtime::current().random() * upperBound;
    const auto value = static_cast<std::uint32_t>(draw);
    // A draw that truncates to the bound or beyond is clamped to upperBound - 1.
    return value < upperBound ? value : upperBound - 1;
}

}  // namespace dev

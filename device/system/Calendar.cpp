/*
 * Takes "now" from the runtime's calendar, not from the machine's clock.
 */
#include "device/system/Calendar.h"

#include "runtime/core/Runtime.h"

namespace dev {

std::chrono::system_clock::time_point currentDate() {
    return rt::Runtime::current().date();
}

}  // namespace dev

#pragma once

#include <string_view>

#include "runtime/extension/NativeExtension.h"

namespace ext::native {

struct NativeState;

// Any thread: sends a status level (and its code, empty but for the stored-result levels) to the
// script side of the state's current context. The runtime delivers them on the main thread in
// sending order; without a context the event is refused and lost (the result says so).
FREResult sendStatus(const NativeState& state, std::string_view level, std::string_view code = {});

}  // namespace ext::native

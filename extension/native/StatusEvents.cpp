/*
 * Hands a status event to the runtime for asynchronous delivery, addressed to whatever context the
 * shared state holds at that moment.
 */
#include "extension/native/StatusEvents.h"

#include <string>

#include "extension/native/NativeState.h"

namespace ext::native {

FREResult sendStatus(const NativeState& state, std::string_view level, std::string_view code) {
    const std::string levelText(level);
    const std::string codeText(code);
    // Level and code are copied into strings so each is NUL-terminated; note that the code is
    // passed before the level.
    return FREDispatchStatusEventAsync(state.context.load(),
                                       reinterpret_cast<const uint8_t*>(codeText.c_str()),
                                       reinterpret_cast<const uint8_t*>(levelText.c_str()));
}

}  // namespace ext::native

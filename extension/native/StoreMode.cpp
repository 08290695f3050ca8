/*
 * Maps one store-mode word onto the shared mode, with a memory gate on the in-app modes.
 */
#include "extension/native/StoreMode.h"

namespace ext::native {

bool takeStoreModeWord(std::string_view word, std::uint64_t memory, std::atomic<int>& mode) {
    // Memory exactly at LOW_MEMORY_BYTES does not count as roomy; an in-app word then leaves the
    // mode unchanged but still returns true, while CLICK_JUMP is always applied.
    const bool roomy = memory > LOW_MEMORY_BYTES;
    if (word == "AUTO_SHOW_INAPP" || word == "CLICK_SHOW_INAPP") {
        if (roomy)
            mode = word == "AUTO_SHOW_INAPP" ? AUTO_SHOW_INAPP : CLICK_SHOW_INAPP;
        return true;
    }
    if (word == "CLICK_JUMP") {
        mode = CLICK_JUMP;
        return true;
    }
    return false;
}

}  // namespace ext::native

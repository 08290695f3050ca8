/*
 * Keeps the previous frame's bytes and compares each new frame against them, storing the new bytes
 * whenever they differ or the size has changed.
 */
#include "runtime/backend/window/PictureChange.h"

#include <cstring>

namespace rt {

bool PictureChange::differs(const std::uint8_t* pixels, int stride, int rows) {
    const std::size_t size = static_cast<std::size_t>(stride) * static_cast<std::size_t>(rows);
    if (last_.size() == size && std::memcmp(last_.data(), pixels, size) == 0)
        return false;
    last_.assign(pixels, pixels + size);
    return true;
}

}  // namespace rt

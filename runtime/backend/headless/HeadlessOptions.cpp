#include "runtime/backend/headless/HeadlessOptions.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace rt {

// Works out how many frames a headless run steps and checks that every screenshot falls within
// them.
std::uint64_t HeadlessOptions::frameCount() const {
    if (frames > 0)
        return frames;
    // With no frame count given, the run lasts to the last input or screenshot, at least 1: input
    // up to frame 40 and a shot at 90 give 90.
    std::uint64_t last = std::max<std::uint64_t>(1, input.lastFrame());
    for (const auto& shot : screenshots)
        last = std::max(last, shot.frame);
    return last;
}

void HeadlessOptions::validate() const {
    for (const auto& shot : screenshots) {
        if (shot.frame > frameCount()) {
            throw std::invalid_argument(
                "--screenshot " + std::to_string(shot.frame) + ":" + shot.path.string() +
                " asks for a frame after the last one (" + std::to_string(frameCount()) + ")");
        }
    }
}

}  // namespace rt

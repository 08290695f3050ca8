/*
 * Starts a play through the current runtime's mixer and wraps it in a SoundChannel that later
 * transforms and stops go through.
 */
#include "runtime/sound/Sound.h"

#include <algorithm>

#include "runtime/core/Runtime.h"

namespace rt {

Sound::Sound(std::string name, std::filesystem::path file)
    : name_(std::move(name)), file_(std::move(file)) {}

std::shared_ptr<SoundChannel> Sound::play(double startTime, int loops,
                                          std::optional<SoundTransform> transform) {
    SoundTransform t = transform.value_or(SoundTransform());
    std::shared_ptr<SoundMixer> mixer =
        Runtime::exists() ? Runtime::current().soundMixer() : nullptr;
    if (!mixer)
        return std::make_shared<SoundChannel>();
    // Negative start times and loop counts are clamped to 0: play(-5, -2) starts at 0 ms and plays
    // once.
    SoundMixer::ChannelId id =
        mixer->play(name_, file_, std::max(0.0, startTime), std::max(0, loops), t);
    if (!id)
        return nullptr;
    return std::make_shared<SoundChannel>(mixer, id, t);
}

}  // namespace rt

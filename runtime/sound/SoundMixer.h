#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "runtime/sound/SoundTransform.h"

namespace rt {

// The audio backend behind Sound and SoundChannel: the window backend mixes real audio, the
// headless one records what was asked of it. The executable or a test installs one with
// Runtime::setSoundMixer. Called on the main thread only.
class SoundMixer {
  public:
    // Identifies one play; 0 means none.
    using ChannelId = std::uint64_t;

    virtual ~SoundMixer() = default;

    // Starts the sound `name`, whose audio is in `file`, at startTimeMs, and plays it 1 + loops
    // times. Returns the channel of this play, or 0 when no channel is free.
    virtual ChannelId play(const std::string& name, const std::filesystem::path& file,
                           double startTimeMs, int loops, const SoundTransform& transform) = 0;
    // Applies volume and panning to a play at once; a play that has ended is left alone.
    virtual void setTransform(ChannelId channel, const SoundTransform& transform) = 0;
    // Ends a play; one that has ended already is left alone.
    virtual void stop(ChannelId channel) = 0;
};

}  // namespace rt

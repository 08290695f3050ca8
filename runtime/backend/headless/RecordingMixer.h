#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "runtime/sound/SoundMixer.h"

namespace rt {

// The headless audio backend: plays nothing and records every request with the frame it came
// in, so that tests and headless runs can check what the game asked to hear. Every play stays
// "playing" until it is stopped (the recorder knows no durations).
class RecordingMixer : public SoundMixer {
  public:
    enum class Action { Play, Transform, Stop };

    struct Entry {
        Action action;
        std::uint64_t frame;  // Runtime::current().frameCount(), or 0 without a runtime
        ChannelId channel;
        std::string sound;     // the sound's name
        int loops = 0;         // Play only
        double startTime = 0;  // Play only, ms
        double volume = 1;     // Play and Transform
        double pan = 0;        // Play and Transform
    };

    ChannelId play(const std::string& name, const std::filesystem::path& file, double startTimeMs,
                   int loops, const SoundTransform& transform) override;
    void setTransform(ChannelId channel, const SoundTransform& transform) override;
    void stop(ChannelId channel) override;

    const std::vector<Entry>& entries() const { return entries_; }
    // One line per entry: "<frame> play <sound> loops=<n> volume=<v> pan=<p> #<channel>",
    // "<frame> volume <sound> volume=<v> pan=<p> #<channel>", "<frame> stop <sound> #<channel>".
    std::string trace() const;
    void clear() { entries_.clear(); }

    bool isPlaying(ChannelId channel) const { return playing_.count(channel) > 0; }
    std::size_t playingCount() const { return playing_.size(); }
    // The current volume of a playing channel; 0 for one that is not playing.
    double volumeOf(ChannelId channel) const;

    // At most this many plays at once; a play beyond it gets no channel. Unlimited by default.
    void setChannelLimit(std::size_t limit) { limit_ = limit; }

  private:
    struct Playing {
        std::string sound;
        SoundTransform transform;
    };

    std::vector<Entry> entries_;
    std::map<ChannelId, Playing> playing_;
    ChannelId next_ = 1;
    std::size_t limit_ = std::numeric_limits<std::size_t>::max();
};

}  // namespace rt

/*
 * Plays no sound. It records each play, volume change and stop with the frame it came at, and
 * keeps the playing channels with their current transform for later calls to look up. trace turns
 * the record into one line per entry.
 */
#include "runtime/backend/headless/RecordingMixer.h"

#include <sstream>

#include "runtime/core/Runtime.h"
#include "runtime/value/Conversions.h"

namespace rt {

namespace {

std::uint64_t currentFrame() {
    // Without a runtime, entries are stamped frame 0.
    return Runtime::exists() ? Runtime::current().frameCount() : 0;
}

}  // namespace

SoundMixer::ChannelId RecordingMixer::play(const std::string& name,
                                           const std::filesystem::path& /*file*/,
                                           double startTimeMs, int loops,
                                           const SoundTransform& transform) {
    // At the channel limit, play returns channel 0 and records nothing. Granted ids come from an
    // ever-increasing next_.
    if (playing_.size() >= limit_)
        return 0;
    ChannelId id = next_++;
    playing_[id] = Playing{name, transform};
    entries_.push_back(Entry{Action::Play, currentFrame(), id, name, loops, startTimeMs,
                             transform.volume, transform.pan});
    return id;
}

void RecordingMixer::setTransform(ChannelId channel, const SoundTransform& transform) {
    auto it = playing_.find(channel);
    // A channel that is unknown or already stopped is ignored and leaves no entry.
    if (it == playing_.end())
        return;
    it->second.transform = transform;
    // The entry repeats the sound's name so its trace line can show it.
    entries_.push_back(Entry{Action::Transform, currentFrame(), channel, it->second.sound, 0, 0,
                             transform.volume, transform.pan});
}

void RecordingMixer::stop(ChannelId channel) {
    auto it = playing_.find(channel);
    if (it == playing_.end())
        return;
    // The stop is recorded before the channel is dropped, because the entry needs its sound name.
    entries_.push_back(Entry{Action::Stop, currentFrame(), channel, it->second.sound});
    playing_.erase(it);
}

double RecordingMixer::volumeOf(ChannelId channel) const {
    auto it = playing_.find(channel);
    // A channel that is not playing reads as volume 0.
    return it == playing_.end() ? 0.0 : it->second.transform.volume;
}

std::string RecordingMixer::trace() const {
    std::ostringstream out;
    for (const Entry& e : entries_) {
        out << e.frame << ' ';
        switch (e.action) {
            case Action::Play:
                out << "play " << e.sound << " loops=" << e.loops;
                // A play from the beginning shows only loops, volume and pan.
                if (e.startTime != 0)
                    out << " start=" << numberToString(e.startTime);
                out << " volume=" << numberToString(e.volume) << " pan=" << numberToString(e.pan);
                break;
            case Action::Transform:
                out << "volume " << e.sound << " volume=" << numberToString(e.volume)
                    << " pan=" << numberToString(e.pan);
                break;
            case Action::Stop:
                out << "stop " << e.sound;
                break;
        }
        // Each line ends with the channel id after '#', so the play, volume and stop lines of one
        // channel can be matched.
        out << " #" << e.channel << '\n';
    }
    return out.str();
}

}  // namespace rt

#pragma once

#include <memory>

#include "runtime/events/EventDispatcher.h"
#include "runtime/sound/SoundMixer.h"
#include "runtime/sound/SoundTransform.h"

namespace rt {

// One play of a Sound. A default-constructed channel is idle: it stores a transform and plays
// nothing. Outliving its mixer is safe.
class SoundChannel : public EventDispatcher {
  public:
    SoundChannel() = default;
    SoundChannel(std::weak_ptr<SoundMixer> mixer, SoundMixer::ChannelId id,
                 SoundTransform transform);

    SoundTransform soundTransform() const { return transform_; }
    // Takes effect on the playing sound at once.
    void setSoundTransform(const SoundTransform& transform);
    // Ends the play; later calls and transforms have no effect on the mixer.
    void stop();

    // The mixer's channel of this play; 0 for an idle or stopped channel.
    SoundMixer::ChannelId mixerChannel() const { return id_; }

  private:
    std::weak_ptr<SoundMixer> mixer_;
    SoundMixer::ChannelId id_ = 0;
    SoundTransform transform_;
};

}  // namespace rt

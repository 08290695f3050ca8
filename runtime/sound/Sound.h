#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "runtime/events/EventDispatcher.h"
#include "runtime/sound/SoundChannel.h"
#include "runtime/sound/SoundTransform.h"

namespace rt {

// A sound of the application's content: a name (its symbol class, e.g. "click_snd") and the
// audio file (OGG Vorbis or WAV) that holds it. Sound symbol classes derive from it and pass
// their name and file to this constructor.
class Sound : public EventDispatcher {
  public:
    Sound() = default;
    explicit Sound(std::string name, std::filesystem::path file = {});

    const std::string& name() const { return name_; }
    const std::filesystem::path& file() const { return file_; }

    // Plays the sound from startTime (ms), 1 + loops times (play(0, 999) repeats it 999 times
    // after the first pass), with the transform or full volume. Returns the channel of this
    // play, or null when the mixer has no free channel. Without an installed mixer the sound
    // plays silently on an idle channel.
    std::shared_ptr<SoundChannel> play(double startTime = 0, int loops = 0,
                                       std::optional<SoundTransform> transform = std::nullopt);

  private:
    std::string name_;
    std::filesystem::path file_;
};

}  // namespace rt

#pragma once

#include <memory>

namespace rt {
class SoundChannel;
}

// Plays the one music track and the short effects, and holds the mute switch. The constants are
// the sound identifiers every part of the game passes to Main::playSound.
class soundHandler {
  public:
    static constexpr int SCREAM = 0;
    static constexpr int RAIL = 1;
    static constexpr int CHECKPOINT = 2;
    static constexpr int CLICK = 3;
    static constexpr int TOKEN = 4;
    static constexpr int COIN = 5;
    static constexpr int ARROW = 6;

    // Starts the music (looping 99999 times).
    soundHandler();

    // Plays one effect by identifier; unknown identifiers play the checkpoint sound. Effects
    // overlap; only the most recent one's channel is kept. Nothing plays while muted.
    void playSfx(int id);
    // Flips the switch and sets volume 0 or 1 on the last effect's channel, then on the music's.
    void toggleMute();
    bool mute() const { return _mute; }

  private:
    bool _mute = false;
    std::shared_ptr<rt::SoundChannel> channelMusic;
    std::shared_ptr<rt::SoundChannel> channel;
};

#pragma once

namespace rt {

// While it lives, the ALSA library's own error lines ("ALSA lib confmisc.c:...: cannot find card
// '0'", several for one failed open) are not printed: SDL reaches the sound card through ALSA,
// and the mixer says in one line of its own what a failure means for the game. Made before the
// audio is opened and gone after it is closed, so no audio thread runs while it is set or undone.
class AlsaErrorsSilenced {
  public:
    AlsaErrorsSilenced();
    ~AlsaErrorsSilenced();
    AlsaErrorsSilenced(const AlsaErrorsSilenced&) = delete;
    AlsaErrorsSilenced& operator=(const AlsaErrorsSilenced&) = delete;
};

}  // namespace rt

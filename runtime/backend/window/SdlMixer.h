#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "runtime/backend/window/AlsaErrorsSilenced.h"
#include "runtime/sound/SoundMixer.h"

struct Mix_Chunk;

namespace rt {

// The window audio backend on SDL2_mixer: one music channel for a looping sound plus a number of
// effect channels, so that effects overlap freely. Each channel has its own volume and
// panning. Audio files (OGG Vorbis, WAV) are decoded once and kept.
//
// Without a usable audio device (or with a file that cannot be decoded) sounds play silently:
// one warning line is printed (the sound library's own lines are not) and every play still gets a
// channel, so the game runs on unchanged. Start positions other than 0 are not supported and play
// from the beginning.
class SdlMixer : public SoundMixer {
  public:
    explicit SdlMixer(int effectChannels = 16);
    ~SdlMixer() override;
    SdlMixer(const SdlMixer&) = delete;
    SdlMixer& operator=(const SdlMixer&) = delete;

    ChannelId play(const std::string& name, const std::filesystem::path& file, double startTimeMs,
                   int loops, const SoundTransform& transform) override;
    void setTransform(ChannelId channel, const SoundTransform& transform) override;
    void stop(ChannelId channel) override;

    // False when no audio device could be opened and everything plays silently.
    bool hasAudio() const { return open_; }
    // Whether a play is still sounding.
    bool isPlaying(ChannelId channel) const;

  private:
    Mix_Chunk* chunkFor(const std::filesystem::path& file);
    // The mixer channel of a play that still owns it, or -1.
    int mixerChannelOf(ChannelId channel) const;
    static void apply(int mixerChannel, const SoundTransform& transform);

    // First made and last gone: quiet from before the audio opens until after it closes.
    AlsaErrorsSilenced alsaQuiet_;
    bool open_ = false;
    int effectChannels_;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::set<std::string> failedFiles_;
    // owner_[i]: the play that last started on mixer channel i (channel 0 is the music channel).
    std::vector<ChannelId> owner_;
    ChannelId next_ = 1;
};

}  // namespace rt

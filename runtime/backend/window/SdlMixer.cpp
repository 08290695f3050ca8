/*
 * Plays game sounds through SDL_mixer, with channel 0 kept for a looping sound and the rest for
 * effects. Decoded chunks are cached by path and failed paths are remembered, so each file is
 * loaded or warned about once. Each play gets an id from next_, and owner_ maps every mixer
 * channel to the id last started on it. Transform and stop look the id up there, so a play whose
 * channel was reused becomes unreachable.
 */
#include "runtime/backend/window/SdlMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace rt {

namespace {

constexpr int kMusicChannel = 0;

}  // namespace

SdlMixer::SdlMixer(int effectChannels) : effectChannels_(std::max(1, effectChannels)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::cerr << "warning: no audio (" << SDL_GetError() << "); the game runs silently\n";
        return;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        std::cerr << "warning: no audio device (" << Mix_GetError()
                  << "); the game runs silently\n";
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    open_ = true;
    // owner_ is sized by the count SDL_mixer actually allocated, not by the count requested.
    int total = Mix_AllocateChannels(1 + effectChannels_);
    // The music channel is never picked for an effect.
    Mix_ReserveChannels(1);
    owner_.assign(static_cast<std::size_t>(total), 0);
}

SdlMixer::~SdlMixer() {
    if (!open_)
        return;
    // Channels are halted before their chunks are freed, since a playing channel still reads its
    // chunk.
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : chunks_)
        Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixer::chunkFor(const std::filesystem::path& file) {
    const std::string key = file.string();
    if (auto it = chunks_.find(key); it != chunks_.end())
        return it->second;
    if (failedFiles_.count(key))
        return nullptr;
    // An empty path is not handed to the loader; it is warned about and remembered as failed, like
    // an unreadable file.
    Mix_Chunk* chunk = key.empty() ? nullptr : Mix_LoadWAV(key.c_str());
    if (!chunk) {
        std::cerr << "warning: cannot play sound file \"" << key
                  << "\": " << (key.empty() ? "no file" : Mix_GetError()) << "; it stays silent\n";
        failedFiles_.insert(key);
        return nullptr;
    }
    chunks_[key] = chunk;
    return chunk;
}

void SdlMixer::apply(int mixerChannel, const SoundTransform& transform) {
    double volume = std::clamp(transform.volume, 0.0, 1.0);
    Mix_Volume(mixerChannel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
    double pan = std::clamp(transform.pan, -1.0, 1.0);
    // Pan only lowers the far side: pan 0.5 gives left 128 and right 255, and pan 0 leaves both at
    // 255. Likewise, volume 0.5 sets 64 of MIX_MAX_VOLUME's 128.
    auto left = static_cast<Uint8>(std::lround(255 * std::min(1.0, 1.0 - pan)));
    auto right = static_cast<Uint8>(std::lround(255 * std::min(1.0, 1.0 + pan)));
    Mix_SetPanning(mixerChannel, left, right);
}

SoundMixer::ChannelId SdlMixer::play(const std::string& /*name*/, const std::filesystem::path& file,
                                     double /*startTimeMs*/, int loops,
                                     const SoundTransform& transform) {
    if (!open_)
        return next_++;
    Mix_Chunk* chunk = chunkFor(file);
    if (!chunk)
        return next_++;

    // A looping sound takes the music channel while it is free; everything else, and a second
    // looping sound, takes the first free effect channel.
    int target = -1;
    if (loops > 0 && !Mix_Playing(kMusicChannel)) {
        target = kMusicChannel;
    } else {
        for (int ch = 1; ch < static_cast<int>(owner_.size()); ++ch) {
            if (!Mix_Playing(ch)) {
                target = ch;
                break;
            }
        }
    }
    // With every effect channel busy, the play gets id 0, which mixerChannelOf rejects.
    if (target < 0)
        return 0;

    apply(target, transform);
    if (Mix_PlayChannel(target, chunk, std::max(0, loops)) < 0) {
        std::cerr << "warning: cannot play sound file \"" << file.string()
                  << "\": " << Mix_GetError() << '\n';
        return 0;
    }
    ChannelId id = next_++;
    // Overwriting the entry detaches whichever play last owned this mixer channel.
    owner_[static_cast<std::size_t>(target)] = id;
    return id;
}

int SdlMixer::mixerChannelOf(ChannelId channel) const {
    if (!channel)
        return -1;
    for (std::size_t ch = 0; ch < owner_.size(); ++ch) {
        if (owner_[ch] == channel)
            return static_cast<int>(ch);
    }
    return -1;
}

bool SdlMixer::isPlaying(ChannelId channel) const {
    int ch = mixerChannelOf(channel);
    return ch >= 0 && Mix_Playing(ch);
}

void SdlMixer::setTransform(ChannelId channel, const SoundTransform& transform) {
    if (int ch = mixerChannelOf(channel); ch >= 0)
        apply(ch, transform);
}

void SdlMixer::stop(ChannelId channel) {
    if (int ch = mixerChannelOf(channel); ch >= 0) {
        Mix_HaltChannel(ch);
        // Clearing the owner makes the stopped id unknown from then on, so isPlaying and
        // setTransform ignore it.
        owner_[static_cast<std::size_t>(ch)] = 0;
    }
}

}  // namespace rt

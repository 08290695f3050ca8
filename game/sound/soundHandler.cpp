#include "game/sound/soundHandler.h"

#include <string>

#include "runtime/core/ClassRegistry.h"
#include "runtime/display/RuntimeClasses.h"
#include "runtime/sound/Sound.h"
#include "runtime/sound/SoundChannel.h"
#include "runtime/sound/SoundTransform.h"

namespace {

// A new instance of the sound class of that name (each play makes its own, nothing is cached).
std::shared_ptr<rt::Sound> newSound(const std::string& className) {
    return rt::getDefinitionByName(className).create<rt::Sound>();
}

}  // namespace

soundHandler::soundHandler()
    : channelMusic(std::make_shared<rt::SoundChannel>()),
      channel(std::make_shared<rt::SoundChannel>()) {
    channelMusic = newSound("gameMusic")->play(0, 99999);
}

void soundHandler::playSfx(int id) {
    if (_mute)
        return;
    const char* className = "checkpoint_snd";
    if (id == SCREAM) {
        className = "scream_snd";
    } else if (id == RAIL) {
        className = "rail_snd";
    } else if (id == CLICK) {
        className = "click_snd";
    } else if (id == TOKEN) {
        className = "token_snd";
    } else if (id == ARROW) {
        className = "arrow_snd";
    } else if (id == COIN) {
        className = "coin_snd";
    }
    channel = newSound(className)->play(0, 0);
}

void soundHandler::toggleMute() {
    _mute = !_mute;
    const rt::SoundTransform transform(_mute ? 0 : 1, 0);
    // A play that got no channel leaves nothing to set.
    if (channel)
        channel->setSoundTransform(transform);
    if (channelMusic)
        channelMusic->setSoundTransform(transform);
}

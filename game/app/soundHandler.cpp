/*
 * Holds a mute flag that toggleMute flips and playSfx checks first.
 */
#include "game/app/soundHandler.h"

soundHandler::soundHandler() {}

void soundHandler::playSfx(int id) {
    if (_mute)
        return;
    (void)id;
}

void soundHandler::toggleMute() {
    _mute = !_mute;
}

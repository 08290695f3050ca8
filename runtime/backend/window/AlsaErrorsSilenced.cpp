/*
 * Installs a do-nothing ALSA error handler for the object's lifetime, so the library's error lines
 * go nowhere until the destructor restores ALSA's default.
 */
#include "runtime/backend/window/AlsaErrorsSilenced.h"

#include <alsa/asoundlib.h>

namespace rt {

namespace {

void dropAlsaError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

AlsaErrorsSilenced::AlsaErrorsSilenced() {
    snd_lib_error_set_handler(dropAlsaError);
}

AlsaErrorsSilenced::~AlsaErrorsSilenced() {
    snd_lib_error_set_handler(nullptr);  // ALSA's own handler again
}

}  // namespace rt

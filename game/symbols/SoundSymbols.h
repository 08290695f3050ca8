#pragma once

#include "runtime/sound/Sound.h"

// Sound symbols: each holds one sound of the game's content from construction on.
#define BMX_SOUND_SYMBOL(Name)      \
    class Name : public rt::Sound { \
      public:                       \
        Name();                     \
    };

BMX_SOUND_SYMBOL(gameMusic)
BMX_SOUND_SYMBOL(scream_snd)
BMX_SOUND_SYMBOL(rail_snd)
BMX_SOUND_SYMBOL(checkpoint_snd)
BMX_SOUND_SYMBOL(click_snd)
BMX_SOUND_SYMBOL(token_snd)
BMX_SOUND_SYMBOL(coin_snd)
BMX_SOUND_SYMBOL(arrow_snd)

#undef BMX_SOUND_SYMBOL

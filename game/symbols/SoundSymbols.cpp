/*
 * Defines each sound symbol's constructor, passing its name and the library's sound file for that
 * name to rt::Sound.
 */
#include "game/symbols/SoundSymbols.h"

#include "runtime/content/SymbolLibrary.h"

#define BMX_SOUND_SYMBOL(Name) \
    Name::Name() : rt::Sound(#Name, rt::content::SymbolLibrary::shared().soundFile(#Name)) {}

BMX_SOUND_SYMBOL(gameMusic)
BMX_SOUND_SYMBOL(scream_snd)
BMX_SOUND_SYMBOL(rail_snd)
BMX_SOUND_SYMBOL(checkpoint_snd)
BMX_SOUND_SYMBOL(click_snd)
BMX_SOUND_SYMBOL(token_snd)
BMX_SOUND_SYMBOL(coin_snd)
BMX_SOUND_SYMBOL(arrow_snd)

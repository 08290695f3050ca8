#pragma once

namespace rt {
class ClassRegistry;
}

// Defines every symbol class of the game's content in the class registry under its exact name
// ("bird", "quorvex_fla.trick1_99", "game_fla:按钮上_41" ...), each on its base (BitmapData,
// Sprite, MovieClip, Sound). Content-only entries of the catalogue (screen art, buttons) are not
// classes. Safe to call again: definitions are replaced by identical ones.
void registerSymbols(rt::ClassRegistry& registry);
// The same on the current runtime's registry.
void registerSymbols();

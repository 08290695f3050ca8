#pragma once

#include <cstdint>
#include <span>

namespace ext::native {

// The game's own item in the store, and its store page address (host, path and query), which
// the rating alert opens as "itms-apps://" + GAME_STORE_PAGE. Fictional, of the platform's forms.
inline constexpr const char* GAME_STORE_ITEM_ID = "904418213";
inline constexpr const char* GAME_STORE_PAGE =
    "itunes.apple.com/app/skarven-bmx/id904418213?mt=8&uo=4";

// The game's icon on its store page: PNG, 256 x 256, drawn and embedded with the more-apps
// catalogue's icons (extension/native/catalogue/game.png).
std::span<const std::uint8_t> gameIconPng();

}  // namespace ext::native

#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "extension/native/NativeState.h"

namespace ext::native {

// One app of the game's maker in the more-apps sheet's catalogue (extension/native/catalogue/,
// embedded at build time). Everything points into constant data the program carries.
struct CatalogueEntry {
    std::span<const std::uint8_t> icon;  // PNG, 256 x 256
    std::string_view url;                // its store page on the web
    std::string_view id;                 // its store item identifier, decimal digits
    std::string_view scheme;             // a URL in its own scheme: openable when it is installed
    std::string_view titleEn;
    std::string_view titleCn;  // simplified Chinese
    std::string_view titleHk;  // traditional Chinese
};

// The last entry is listed whenever no other one is.
inline constexpr int CATALOGUE_FALLBACK = MORE_APPS_ITEMS - 1;

// The catalogue in its fixed order.
std::span<const CatalogueEntry, MORE_APPS_ITEMS> catalogueEntries();
// The sheet's close button image: PNG, 50 x 50.
std::span<const std::uint8_t> closeImagePng();

}  // namespace ext::native

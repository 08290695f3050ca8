#pragma once

#include <atomic>
#include <cstdint>
#include <string_view>

namespace ext::native {

// Store modes: what a tap on an advertised app does.
enum InAppMode { AUTO_SHOW_INAPP = 0, CLICK_SHOW_INAPP = 1, CLICK_JUMP = 2 };

// At or below this much available memory the in-app store page is never used.
inline constexpr std::uint64_t LOW_MEMORY_BYTES = 350000000;

// Any thread: applies a store-mode word ("AUTO_SHOW_INAPP", "CLICK_SHOW_INAPP", "CLICK_JUMP") to
// `mode`; the two in-app modes are refused on a device of `memory` bytes at or below
// LOW_MEMORY_BYTES. True when the word is one of the three, taken or refused.
bool takeStoreModeWord(std::string_view word, std::uint64_t memory, std::atomic<int>& mode);

}  // namespace ext::native

#pragma once

#include <cstdint>

#include "runtime/display/MovieClip.h"

// The ad hook clip: Main keeps one, nothing calls its operations.
class Molvi : public rt::MovieClip {
  public:
    void showadsM() {}
    void showadsR() {}
    void hideads() {}
    void saveHS(std::int32_t) {}
    void showR() {}
    void showMA() {}
    void goC() {}
    void setMyPosition() {}
};

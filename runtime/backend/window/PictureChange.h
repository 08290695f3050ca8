#pragma once

#include <cstdint>
#include <vector>

namespace rt {

// Tells whether a picture differs from the one seen before it, so that a window presents only
// pictures that change what it shows. It keeps a copy of the last picture (a frame's worth of
// bytes); comparing two frames costs far less than uploading, stretching and presenting one.
class PictureChange {
  public:
    // True for the first picture and for one whose bytes differ from the last one given; the
    // picture is `rows` rows of `stride` bytes.
    bool differs(const std::uint8_t* pixels, int stride, int rows);

  private:
    std::vector<std::uint8_t> last_;
};

}  // namespace rt

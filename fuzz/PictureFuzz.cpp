// libFuzzer target: any bytes as a downloaded picture (a banner, a house-ad image). Decoding
// never crashes, and a picture decoded is within the bounds checked in its header, with pixels
// to draw.
#include <cstddef>
#include <cstdint>
#include <span>

#include "device/ui/Image.h"
#include "fuzz/Check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto image = dev::Image::decode(std::span(data, size));
    if (image) {
        check(image->surface() != nullptr, "a decoded picture has a surface");
        check(image->pixelWidth() > 0 && image->pixelWidth() <= dev::Image::maxSide &&
                  image->pixelHeight() > 0 && image->pixelHeight() <= dev::Image::maxSide,
              "a decoded picture is within the bounds a side");
        check(static_cast<long long>(image->pixelWidth()) * image->pixelHeight() <=
                  dev::Image::maxPixels,
              "a decoded picture is within the bound of pixels");
    }
    return 0;
}

#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "runtime/render/CairoPtr.h"
#include "runtime/render/ImageBands.h"

namespace rt {

class BitmapData;
class PixelBuffer;

// Cairo image surfaces over BitmapData pixels. The pixels are already premultiplied ARGB32 in
// cairo's layout, so a surface wraps the buffer without copying it; it is made once per buffer
// (bitmaps made from one symbol share theirs) and kept while the buffer lives.
class BitmapSurfaceCache {
  public:
    // The surface showing the data's pixels, or null for disposed data. Valid until the next
    // call of prune() or until the data changes its buffer.
    cairo_surface_t* surfaceFor(const BitmapData& data);
    // Whether every pixel of the data is fully opaque (worked out once per content version).
    bool opaque(const BitmapData& data);
    // Where the data's pixels show, for pasting at whole pixels; found the second time the same
    // pixels are asked for, so a bitmap drawn into every frame is not scanned every frame. Null
    // until then. Valid as long as surfaceFor's surface.
    const ImageBands* bands(const BitmapData& data);
    // Forgets surfaces whose buffers are gone; call once per frame.
    void prune();
    std::size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        std::weak_ptr<const PixelBuffer> buffer;
        CairoSurfacePtr surface;
        std::uint64_t version = 0;
        // Opacity of the pixels as of opaqueVersion, when worked out.
        bool opaque = false;
        bool opaqueKnown = false;
        std::uint64_t opaqueVersion = 0;
        // Bands of the pixels as of bandsVersion, once asked for twice at one version.
        ImageBands bands;
        int bandsAsked = 0;
        std::uint64_t bandsVersion = 0;
    };
    std::unordered_map<const PixelBuffer*, Entry> entries_;
};

}  // namespace rt

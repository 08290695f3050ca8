/*
 * Keeps one cairo surface per pixel buffer, keyed by the buffer's address, and works out facts
 * about those pixels (opacity, bands) on demand. opaque() and bands() both call surfaceFor()
 * first, which creates or refreshes the entry they then read under the same key. prune() drops
 * entries whose buffer has been freed.
 */
#include "runtime/render/BitmapSurfaceCache.h"

#include "runtime/display/BitmapData.h"
#include "runtime/display/PixelBuffer.h"

namespace rt {

cairo_surface_t* BitmapSurfaceCache::surfaceFor(const BitmapData& data) {
    const auto& buffer = data.sharedPixels();
    if (!buffer)
        return nullptr;
    Entry& entry = entries_[buffer.get()];
    // A fresh entry's empty weak pointer counts as expired. An expired one at an existing key
    // means that address now holds another buffer, so the surface is made afresh.
    if (!entry.surface || entry.buffer.expired()) {
        // The surface only reads the pixels; BitmapData writes them through its own copy rule.
        auto* pixels = const_cast<unsigned char*>(buffer->data());
        entry.surface.reset(cairo_image_surface_create_for_data(
            pixels, CAIRO_FORMAT_ARGB32, buffer->width(), buffer->height(), buffer->stride()));
        entry.buffer = buffer;
        entry.version = data.version();
    } else if (entry.version != data.version()) {
        // Written in place by its only owner since the last frame.
        cairo_surface_mark_dirty(entry.surface.get());
        entry.version = data.version();
    }
    return entry.surface.get();
}

bool BitmapSurfaceCache::opaque(const BitmapData& data) {
    if (!surfaceFor(data))
        return false;
    const PixelBuffer& pixels = *data.sharedPixels();
    Entry& entry = entries_[&pixels];
    if (entry.opaqueKnown && entry.opaqueVersion == data.version())
        return entry.opaque;
    bool all = true;
    for (int y = 0; y < pixels.height() && all; ++y) {
        const std::uint32_t* row = pixels.row(y);
        for (int x = 0; x < pixels.width(); ++x) {
            // In ARGB32 the top byte is alpha. The scan stops at the first pixel that is not fully
            // opaque.
            if ((row[x] >> 24) != 0xff) {
                all = false;
                break;
            }
        }
    }
    entry.opaque = all;
    entry.opaqueKnown = true;
    entry.opaqueVersion = data.version();
    return all;
}

const ImageBands* BitmapSurfaceCache::bands(const BitmapData& data) {
    cairo_surface_t* surface = surfaceFor(data);
    if (!surface)
        return nullptr;
    Entry& entry = entries_[data.sharedPixels().get()];
    // bandsAsked is 0 when never asked, 1 when asked once at bandsVersion, and 2 once bands are
    // built. A first request, or one at a new version, only records the ask, so pixels that change
    // every frame are never scanned.
    if (entry.bandsAsked == 0 || entry.bandsVersion != data.version()) {
        entry.bandsAsked = 1;
        entry.bandsVersion = data.version();
        return nullptr;
    }
    if (entry.bandsAsked == 1) {
        entry.bands = ImageBands(surface);
        entry.bandsAsked = 2;
    }
    return &entry.bands;
}

void BitmapSurfaceCache::prune() {
    std::erase_if(entries_, [](const auto& item) { return item.second.buffer.expired(); });
}

}  // namespace rt

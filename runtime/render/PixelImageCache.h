#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>

#include "runtime/render/PixelImage.h"

namespace rt {

// Pixel images (or another kind of image with a `lastUsed` frame) by key, each forgotten when no
// frame has asked for it for a while, at most a fixed number at a time. Also remembers the keys
// asked for without an image over the last two frames, for callers that make an image only for
// what repeats.
template <class Key, class Hash = std::hash<Key>, class Image = PixelImage>
class PixelImageCache {
  public:
    PixelImageCache(std::uint64_t keepFrames, std::size_t maxImages)
        : keepFrames_(keepFrames), maxImages_(maxImages) {}

    // The key's image, marked as used in this frame; null when there is none.
    const Image* find(const Key& key) {
        auto found = images_.find(key);
        if (found == images_.end())
            return nullptr;
        found->second.lastUsed = frame_;
        return &found->second;
    }
    // Whether the key was also asked for in this frame or the one before; remembers this ask.
    bool askedAgain(const Key& key) {
        auto [seen, fresh] = seen_.try_emplace(key, frame_);
        const bool repeated = !fresh && seen->second + 1 >= frame_;
        seen->second = frame_;
        return repeated;
    }
    // The key's image as find() gives it; without one, an image is made and kept when the key
    // was also asked for in this frame or the one before and there is room: `make` returns it,
    // or nothing when what it would show is not worth keeping. Null when there is no image, so
    // what repeats is painted once and what is asked for once costs nothing extra.
    template <class Make>
    const Image* findOrMake(Key key, Make&& make) {
        if (const Image* image = find(key))
            return image;
        if (!askedAgain(key) || full())
            return nullptr;
        std::optional<Image> made = make();
        if (!made)
            return nullptr;
        return &add(std::move(key), std::move(*made));
    }
    bool full() const { return images_.size() >= maxImages_; }
    // Frees the least recently used images, none used in this frame, until `count` more fit.
    // False when they cannot.
    bool makeRoom(std::size_t count) {
        while (images_.size() + count > maxImages_) {
            auto oldest = std::min_element(
                images_.begin(), images_.end(),
                [](const auto& a, const auto& b) { return a.second.lastUsed < b.second.lastUsed; });
            if (oldest == images_.end() || oldest->second.lastUsed == frame_)
                return false;
            images_.erase(oldest);
        }
        return true;
    }
    const Image& add(Key key, Image image) {
        image.lastUsed = frame_;
        seen_.erase(key);
        return images_.insert_or_assign(std::move(key), std::move(image)).first->second;
    }
    // Ends a frame: forgets images not used for a while.
    void endFrame() {
        std::erase_if(
            images_, [&](const auto& item) { return item.second.lastUsed + keepFrames_ < frame_; });
        std::erase_if(seen_, [&](const auto& item) { return item.second + 1 < frame_; });
        ++frame_;
    }
    std::size_t size() const { return images_.size(); }

  private:
    std::unordered_map<Key, Image, Hash> images_;
    std::unordered_map<Key, std::uint64_t, Hash> seen_;  // key -> frame it was last asked for
    std::uint64_t keepFrames_;
    std::size_t maxImages_;
    std::uint64_t frame_ = 1;
};

}  // namespace rt

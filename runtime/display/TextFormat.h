#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace rt {

struct TextFormatAlign {
    static constexpr const char* LEFT = "left";
    static constexpr const char* CENTER = "center";
    static constexpr const char* RIGHT = "right";
    static constexpr const char* JUSTIFY = "justify";
};

// Character and paragraph settings of a text field. An empty field is unset: it takes the
// value of the format it is applied over (the renderer's defaults: "Times New Roman" mapped to
// the bundled font, 12 px, black, left).
struct TextFormat {
    std::optional<std::string> font;
    std::optional<double> size;          // pixels
    std::optional<std::uint32_t> color;  // 0xRRGGBB
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<std::string> align;  // TextFormatAlign
    std::optional<double> leading;     // extra pixels between lines
    std::optional<double> letterSpacing;

    TextFormat() = default;
    TextFormat(std::optional<std::string> font_, std::optional<double> size_ = std::nullopt,
               std::optional<std::uint32_t> color_ = std::nullopt,
               std::optional<bool> bold_ = std::nullopt)
        : font(std::move(font_)), size(size_), color(color_), bold(bold_) {}

    // Fields set in `over` replace those of this format.
    TextFormat mergedWith(const TextFormat& over) const {
        TextFormat r = *this;
        if (over.font)
            r.font = over.font;
        if (over.size)
            r.size = over.size;
        if (over.color)
            r.color = over.color;
        if (over.bold)
            r.bold = over.bold;
        if (over.italic)
            r.italic = over.italic;
        if (over.align)
            r.align = over.align;
        if (over.leading)
            r.leading = over.leading;
        if (over.letterSpacing)
            r.letterSpacing = over.letterSpacing;
        return r;
    }
};

}  // namespace rt

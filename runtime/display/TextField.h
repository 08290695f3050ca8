#pragma once

#include <cstdint>
#include <string>

#include "runtime/display/InteractiveObject.h"
#include "runtime/display/TextFormat.h"

namespace rt {

// A box of text. This class holds the data; the renderer lays it out and draws it. Its bounds
// are the box (0, 0, width, height), and setting width or height resizes the box rather than
// scaling the field.
class TextField : public InteractiveObject {
  public:
    TextField();

    const std::string& text() const { return text_; }
    void setText(std::string text);
    void appendText(const std::string& more) { setText(text_ + more); }

    // The format applied to text set from now on.
    const TextFormat& defaultTextFormat() const { return defaultFormat_; }
    void setDefaultTextFormat(const TextFormat& f) { defaultFormat_ = f; }
    // The format the text is drawn with (one format for the whole text).
    const TextFormat& textFormat() const { return format_; }
    void setTextFormat(const TextFormat& f) {
        format_ = format_.mergedWith(f);
        ++version_;
    }

    std::uint32_t textColor() const { return format_.color.value_or(0); }
    void setTextColor(std::uint32_t c) {
        format_.color = c & 0xFFFFFFu;
        ++version_;
    }

    double boxWidth() const { return boxWidth_; }
    double boxHeight() const { return boxHeight_; }
    void setWidth(double w) override;
    void setHeight(double h) override;

    bool selectable() const { return selectable_; }
    void setSelectable(bool v) { selectable_ = v; }
    bool multiline() const { return multiline_; }
    void setMultiline(bool v) { multiline_ = v; }
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool v) { wordWrap_ = v; }
    bool embedFonts() const { return embedFonts_; }
    void setEmbedFonts(bool v) { embedFonts_ = v; }
    bool border() const { return border_; }
    void setBorder(bool v) { border_ = v; }
    bool background() const { return background_; }
    void setBackground(bool v) { background_ = v; }
    std::uint32_t backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::uint32_t c) { backgroundColor_ = c & 0xFFFFFFu; }
    // TextFieldType: "dynamic" or "input".
    const std::string& type() const { return type_; }
    void setType(std::string t) { type_ = std::move(t); }

    // Increases whenever text or format change, for the renderer's layout cache.
    std::uint64_t version() const { return version_; }

    std::optional<Rectangle> ownContentBounds(bool withStrokes) const override;

  private:
    std::string text_;
    TextFormat defaultFormat_;
    TextFormat format_;
    double boxWidth_ = 100.0;
    double boxHeight_ = 100.0;
    bool selectable_ = true;
    bool multiline_ = false;
    bool wordWrap_ = false;
    bool embedFonts_ = false;
    bool border_ = false;
    bool background_ = false;
    std::uint32_t backgroundColor_ = 0xFFFFFF;
    std::string type_ = "dynamic";
    std::uint64_t version_ = 0;
};

}  // namespace rt

/*
 * Sets up the default text format and counts each change of text, format or box in version_.
 * Resizing also marks bounds changed, since the box is the field's bounds.
 */
#include "runtime/display/TextField.h"

#include "runtime/display/BoundsEpoch.h"

namespace rt {

TextField::TextField() {
    defaultFormat_.font = "Times New Roman";
    defaultFormat_.size = 12;
    defaultFormat_.color = 0x000000;
    defaultFormat_.bold = false;
    defaultFormat_.italic = false;
    defaultFormat_.align = TextFormatAlign::LEFT;
    // The drawn format starts as a copy of the default.
    format_ = defaultFormat_;
}

void TextField::setText(std::string text) {
    text_ = std::move(text);
    // Setting the text replaces its formatting with the default format.
    format_ = format_.mergedWith(defaultFormat_);
    ++version_;
}

void TextField::setWidth(double w) {
    BoundsEpoch::markChanged();
    // A negative size is clamped to 0; for example, -5 gives a width of 0.
    boxWidth_ = w < 0 ? 0 : w;
    ++version_;
}

void TextField::setHeight(double h) {
    BoundsEpoch::markChanged();
    boxHeight_ = h < 0 ? 0 : h;
    ++version_;
}

// withStrokes has no effect: the box is the bounds either way.
std::optional<Rectangle> TextField::ownContentBounds(bool /*withStrokes*/) const {
    return Rectangle(0, 0, boxWidth_, boxHeight_);
}

}  // namespace rt

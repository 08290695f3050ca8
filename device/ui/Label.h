#pragma once

#include <string>

#include "device/ui/View.h"

namespace dev {

enum class TextAlignment { Left, Center, Right };

// Text in the system font (bold or regular, of a size in points), laid out by pango, so Chinese
// and other scripts shape correctly. One line by default, cut off at the bounds; with
// numberOfLines 0 it wraps at word (or character) boundaries. Centred vertically in its
// bounds. Not interactive, as on the platform.
class Label : public View {
  public:
    explicit Label(Rect frame = {});

    const std::string& text() const { return text_; }
    void setText(std::string text);
    double fontSize() const { return fontSize_; }
    bool bold() const { return bold_; }
    void setFont(double size, bool bold);
    TextAlignment alignment() const { return alignment_; }
    void setAlignment(TextAlignment alignment);
    Color textColor() const { return textColor_; }
    void setTextColor(Color color);
    void setShadow(Color color, Size offset);
    int numberOfLines() const { return lines_; }
    void setNumberOfLines(int lines);

    // The height the text needs at a width (all its lines when numberOfLines is 0).
    double heightForWidth(double width) const;

  protected:
    void drawContent(cairo_t* cr, double alpha) const override;

  private:
    std::string text_;
    double fontSize_ = 17;
    bool bold_ = false;
    TextAlignment alignment_ = TextAlignment::Left;
    Color textColor_ = Color::black();
    Color shadowColor_ = Color::clear();
    Size shadowOffset_{0, -1};
    int lines_ = 1;
};

}  // namespace dev

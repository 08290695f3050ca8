/*
 * Lays text out with pango afresh for every measurement and every draw. Each layout is built from
 * the label's font size, weight, alignment, line limit and a width, and is released once used. The
 * setters store a value and mark the view tree as changed; setText does so only when the text
 * actually differs. heightForWidth measures on a throwaway 1x1 context, while drawContent lays out
 * on the target context, centres the text block vertically and paints an optional shadow beneath
 * the text.
 */
#include "device/ui/Label.h"

#include <pango/pangocairo.h>

#include <memory>

#include "device/ui/ViewChanges.h"

namespace dev {

namespace {

// The system font: DejaVu Sans for Latin text, with WenQuanYi Micro Hei for Chinese (pango
// falls back through the list glyph by glyph).
constexpr const char* kFamilies = "DejaVu Sans, WenQuanYi Micro Hei";

// Lays the text out for `width` points on `cr` (a scratch context when measuring).
PangoLayout* makeLayout(cairo_t* cr, const std::string& text, double size, bool bold,
                        TextAlignment alignment, int lines, double width) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string(kFamilies);
    // Pango takes absolute sizes in its own units, PANGO_SCALE (1024) to a device unit, so a
    // 17-point font becomes 17408.
    pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
    pango_font_description_set_weight(font, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
    pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
    pango_layout_set_alignment(layout, alignment == TextAlignment::Center  ? PANGO_ALIGN_CENTER
                                       : alignment == TextAlignment::Right ? PANGO_ALIGN_RIGHT
                                                                           : PANGO_ALIGN_LEFT);
    // A single line does not wrap: text wider than the width is cut with an ellipsis at its end.
    if (lines == 1) {
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
    } else {
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        if (lines > 1) {
            pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
            // A negative height limits the layout by line count, so 3 lines gives -3 and the last
            // line shown is ellipsized. A count of 0 skips this, so every wrapped line is kept.
            pango_layout_set_height(layout, -lines);
        }
    }
    return layout;
}

// Font metrics do not depend on the target: measuring uses a 1x1 surface's context, made for
// the measurement and gone with it.
struct ScratchContext {
    ScratchContext()
        : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1)),
          cr(cairo_create(surface)) {}
    ~ScratchContext() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    // Copying is deleted so that the destructor frees the surface and the context exactly once.
    ScratchContext(const ScratchContext&) = delete;
    ScratchContext& operator=(const ScratchContext&) = delete;
    cairo_surface_t* surface;
    cairo_t* cr;
};

}  // namespace

Label::Label(Rect frame) : View(frame) {
    setUserInteractionEnabled(false);
}

void Label::setText(std::string text) {
    if (text != text_) {
        text_ = std::move(text);
        ViewChanges::mark();
    }
}

void Label::setFont(double size, bool bold) {
    fontSize_ = size;
    bold_ = bold;
    ViewChanges::mark();
}

void Label::setAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    ViewChanges::mark();
}

void Label::setTextColor(Color color) {
    textColor_ = color;
    ViewChanges::mark();
}

void Label::setShadow(Color color, Size offset) {
    shadowColor_ = color;
    shadowOffset_ = offset;
    ViewChanges::mark();
}

void Label::setNumberOfLines(int lines) {
    // Negative counts are clamped to 0, the unlimited wrapping mode.
    lines_ = lines < 0 ? 0 : lines;
    ViewChanges::mark();
}

double Label::heightForWidth(double width) const {
    const ScratchContext scratch;
    PangoLayout* layout =
        makeLayout(scratch.cr, text_, fontSize_, bold_, alignment_, lines_, width);
    int w = 0;
    int h = 0;
    pango_layout_get_pixel_size(layout, &w, &h);
    g_object_unref(layout);
    // The pixel size is rounded to whole units. On the unscaled scratch surface these equal
    // points, so the result is always a whole number.
    return h;
}

void Label::drawContent(cairo_t* cr, double alpha) const {
    if (text_.empty())
        return;
    const Rect b = bounds();
    PangoLayout* layout = makeLayout(cr, text_, fontSize_, bold_, alignment_, lines_, b.size.width);
    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout, nullptr, &logical);
    // Example: bounds 40 points tall holding text 20 points tall start the text at origin.y + 10.
    // Text taller than the bounds starts above their top.
    const double top = b.origin.y + (b.size.height - logical.height) / 2;
    auto show = [&](Color color, double dx, double dy) {
        // The colour's own alpha is multiplied by the alpha passed down to the view.
        cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha * alpha);
        cairo_move_to(cr, b.origin.x + dx, top + dy);
        pango_cairo_show_layout(cr, layout);
    };
    // The shadow is drawn before the text so the text covers it. A clear shadow, which is the
    // default, is skipped.
    if (shadowColor_.alpha > 0)
        show(shadowColor_, shadowOffset_.width, shadowOffset_.height);
    show(textColor_, 0, 0);
    g_object_unref(layout);
}

}  // namespace dev

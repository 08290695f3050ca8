/*
 * Lays text boxes out with pango and paints them through cairo, keeping laid-out text between
 * calls. The constructor builds a font map and one shared context with unhinted, grey-antialiased
 * font options, then paints "0" in both weights onto a scratch surface so the font is found up
 * front. paint and inkBounds first match the shared context to the cairo context's matrix, then
 * get a layout from layoutFor. layoutFor builds a layout when its key is missing and works out the
 * block's horizontal start again whenever the context's serial has changed. The map owns every
 * layout; forgetLayouts unreferences them when the map is full and in the destructor, before the
 * context and font map are released.
 */
#include "runtime/render/TextPainter.h"

#include <pango/pangocairo.h>

#include <algorithm>

#include "runtime/render/CairoState.h"

#if defined(__SANITIZE_ADDRESS__)
// fontconfig keeps its configuration for the life of the process and frees it at no point; the
// leak checker would report it after every test that lays out text.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
#endif

namespace rt {

TextPainter::TextPainter()
    : fontMap_(pango_cairo_font_map_new()), context_(pango_font_map_create_context(fontMap_)) {
    cairo_font_options_t* options = cairo_font_options_create();
    // With hinting and hinted metrics off, glyph outlines and advances are not snapped to the
    // device grid, so a box's pixels depend only on its position within a pixel, which is what
    // TextImageCache keys by.
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context_, options);
    // The context keeps its own copy of the options.
    cairo_font_options_destroy(options);
    // The bundled font is looked up and opened now, not by the first frame that shows text.
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_A8, 8, 8);
    cairo_t* cr = cairo_create(scratch);
    for (bool bold : {false, true}) {
        TextBox box;
        box.text = "0";
        box.bold = bold;
        paint(cr, box, 1.0);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(scratch);
}

TextPainter::~TextPainter() {
    // Layouts are released before the context they were made from.
    forgetLayouts();
    g_object_unref(context_);
    g_object_unref(fontMap_);
}

namespace {

// Layouts kept at most; past that they are all dropped and made again as asked for.
constexpr std::size_t maxLayouts = 256;

// The box's width inside its gutters.
double innerWidth(const TextBox& box) {
    // Takes a gutter off each side, clamped at zero: width 100 gives 96, width 3 gives 0.
    return std::max(0.0, box.width - 2 * TextPainter::gutter);
}

}  // namespace

TextPainter::LayoutKey TextPainter::keyOf(const TextBox& box) {
    return {box.text,
            box.font,
            box.sizePx,
            box.bold,
            box.italic,
            box.leading,
            static_cast<int>(box.align),
            box.wordWrap,
            box.width};
}

void TextPainter::forgetLayouts() {
    for (auto& [key, kept] : layouts_)
        g_object_unref(kept.layout);
    layouts_.clear();
}

const TextPainter::Layout& TextPainter::layoutFor(const TextBox& box) {
    LayoutKey key = keyOf(box);
    auto found = layouts_.find(key);
    if (found == layouts_.end()) {
        if (layouts_.size() >= maxLayouts)
            forgetLayouts();
        PangoLayout* layout = pango_layout_new(context_);
        PangoFontDescription* font = pango_font_description_from_string(box.font.c_str());
        // Pango sizes are in PANGO_SCALE units, so 12 px becomes 12 * PANGO_SCALE.
        pango_font_description_set_absolute_size(font, box.sizePx * PANGO_SCALE);
        pango_font_description_set_weight(font, box.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        pango_font_description_set_style(font,
                                         box.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
        pango_layout_set_font_description(layout, font);
        pango_font_description_free(font);

        std::string text = box.text;
        // pango breaks lines only on its own line separators, so '\r' is turned into '\n' to
        // honour both.
        std::replace(text.begin(), text.end(), '\r', '\n');
        pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));

        PangoAlignment alignment = box.align == TextBox::Align::Center  ? PANGO_ALIGN_CENTER
                                   : box.align == TextBox::Align::Right ? PANGO_ALIGN_RIGHT
                                                                        : PANGO_ALIGN_LEFT;
        pango_layout_set_alignment(layout, alignment);
        pango_layout_set_spacing(layout, static_cast<int>(box.leading * PANGO_SCALE));
        if (box.wordWrap) {
            // A wrap width is set only for wrapped boxes; otherwise lines run unbounded and the
            // clip in paint cuts them at the box.
            pango_layout_set_width(layout, static_cast<int>(innerWidth(box) * PANGO_SCALE));
            pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        }
        // Serial 0 forces the placement below on first use.
        found = layouts_.emplace(std::move(key), Layout{layout, 0.0, 0}).first;
    }
    // Placed again whenever the context has changed since (pango lays the text out again then).
    Layout& laid = found->second;
    const unsigned serial = pango_context_get_serial(context_);
    if (laid.serial != serial) {
        laid.serial = serial;
        laid.x = gutter;
        // Wrapped text is aligned by pango within the wrap width, so x stays at the gutter.
        if (!box.wordWrap) {
            // Unwrapped lines are aligned to the widest one by pango; the block is placed here.
            PangoRectangle logical;
            pango_layout_get_extents(laid.layout, nullptr, &logical);
            const double used = static_cast<double>(logical.width) / PANGO_SCALE;
            if (box.align == TextBox::Align::Center)
                laid.x += (innerWidth(box) - used) / 2;
            if (box.align == TextBox::Align::Right)
                laid.x += innerWidth(box) - used;
        }
    }
    return laid;
}

std::optional<Rectangle> TextPainter::inkBounds(cairo_t* cr, const TextBox& box) {
    if (box.text.empty() || box.width <= 0 || box.height <= 0)
        return std::nullopt;
    // Done before layoutFor, so the serial and extents it reads reflect the current matrix.
    pango_cairo_update_context(cr, context_);
    const Layout& laid = layoutFor(box);
    PangoRectangle ink;
    pango_layout_get_extents(laid.layout, &ink, nullptr);
    if (ink.width <= 0 || ink.height <= 0)
        return std::nullopt;
    // The y offset starts at the gutter, as the move_to in paint does, so these bounds match the
    // painted glyphs.
    return Rectangle(laid.x + static_cast<double>(ink.x) / PANGO_SCALE,
                     gutter + static_cast<double>(ink.y) / PANGO_SCALE,
                     static_cast<double>(ink.width) / PANGO_SCALE,
                     static_cast<double>(ink.height) / PANGO_SCALE);
}

void TextPainter::paint(cairo_t* cr, const TextBox& box, double alpha) {
    if (box.text.empty() || box.width <= 0 || box.height <= 0)
        return;
    pango_cairo_update_context(cr, context_);
    const Layout& laid = layoutFor(box);
    PangoLayout* layout = laid.layout;
    const double x = laid.x;

    cairo_save(cr);
    // The clip is in the box's own coordinates under the current matrix.
    cairo_rectangle(cr, 0, 0, box.width, box.height);
    cairo_clip(cr);
    setSourceColor(cr, box.color, alpha);
    cairo_move_to(cr, x, gutter);
    pango_cairo_show_layout(cr, layout);
    cairo_restore(cr);
}

}  // namespace rt

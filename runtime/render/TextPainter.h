#pragma once

#include <cairo.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "runtime/geom/Rectangle.h"

typedef struct _PangoContext PangoContext;
typedef struct _PangoFontMap PangoFontMap;
typedef struct _PangoLayout PangoLayout;

namespace rt {

// What a text field shows, in the field's own coordinates.
struct TextBox {
    enum class Align { Left, Center, Right };

    std::string text;  // UTF-8; '\n' or '\r' breaks lines
    std::string font = "DejaVu Sans";
    double sizePx = 12.0;
    std::uint32_t color = 0x000000;  // 0xRRGGBB
    bool bold = false;
    bool italic = false;
    double leading = 0.0;  // extra pixels between lines
    Align align = Align::Left;
    double width = 100.0;
    double height = 100.0;
    bool wordWrap = false;
};

// Lays text out with pango and draws it into its box: a 2 px gutter on every side, lines aligned
// within the box, anything outside the box clipped. Font rendering is unhinted so the same text
// gives the same pixels wherever it is drawn.
class TextPainter {
  public:
    TextPainter();
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    // Draws with the context's current matrix; alpha multiplies the colour's.
    void paint(cairo_t* cr, const TextBox& box, double alpha);
    // Where the glyphs laid out with the context's current matrix ink, in the box's coordinates;
    // none when nothing inks.
    std::optional<Rectangle> inkBounds(cairo_t* cr, const TextBox& box);

    static constexpr double gutter = 2.0;

  private:
    // What a layout and its place depend on: everything in the box but its colour and height.
    using LayoutKey =
        std::tuple<std::string, std::string, double, bool, bool, double, int, bool, double>;
    struct Layout {
        PangoLayout* layout;
        double x;         // where the block starts, gutter included
        unsigned serial;  // the context's serial when x was worked out; 0: not yet
    };
    static LayoutKey keyOf(const TextBox& box);
    // The box's text laid out, made the first time it is asked for. pango lays a kept layout
    // out again by itself when the context changes (a rotated or scaled field).
    const Layout& layoutFor(const TextBox& box);
    void forgetLayouts();

    PangoFontMap* fontMap_;
    PangoContext* context_;
    // Laid-out text drawn frame after frame (a score, a fading caption) is shaped once.
    std::map<LayoutKey, Layout> layouts_;
};

}  // namespace rt

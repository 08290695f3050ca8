#pragma once

#include <cairo.h>

#include <string>

namespace appicons {

// Straight RGB, each from 0 to 1.
struct Rgb {
    double r = 0, g = 0, b = 0;
    static Rgb parse(const std::string& hex);  // "#rrggbb"
};

// Draws one motif over a 256 x 256 icon already filled with its background colour, in the
// game's flat style: plain fills with the dark outline. False for a motif it does not know.
bool drawMotif(cairo_t* cr, const std::string& motif, Rgb background, Rgb foreground);

// The sheet's close button: a dark disc with a white ring and cross, 50 x 50.
void drawClose(cairo_t* cr);

}  // namespace appicons

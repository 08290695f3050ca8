/*
 * A plain value type for colours in straight RGBA, compared field by field, with factories for the
 * common colours.
 */
#pragma once

namespace dev {

// Straight (not premultiplied) RGBA, each from 0 to 1.
struct Color {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 0;
    bool operator==(const Color&) const = default;

    static Color clear() { return {0, 0, 0, 0}; }
    static Color black() { return {0, 0, 0, 1}; }
    static Color white() { return {1, 1, 1, 1}; }
    static Color gray(double white, double alpha = 1) { return {white, white, white, alpha}; }
    // Takes channels from 0 to 255 and divides each by 255, so rgb(255, 51, 0) gives red 1, green
    // 0.2 and blue 0.
    static Color rgb(int r, int g, int b, double alpha = 1) {
        return {r / 255.0, g / 255.0, b / 255.0, alpha};
    }
};

}  // namespace dev

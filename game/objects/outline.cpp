/*
 * Draws a one-pixel black circle outline once into a new clip's graphics.
 */
#include "game/objects/outline.h"

std::shared_ptr<rt::MovieClip> outlineCircle(double radius) {
    auto clip = std::make_shared<rt::MovieClip>();
    auto& g = clip->graphics();
    g.lineStyle(1, 0x000000, 1, false, "normal", "", "", 3);
    g.drawCircle(0, 0, radius);
    return clip;
}

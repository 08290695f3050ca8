#pragma once

#include <string>

namespace rt {
class DisplayObjectContainer;
}

namespace symbolArt {

// Gives a class with code of its own (a screen, the touch pad) the authored content of the
// catalogue entry of its name. A clip takes the entry's timeline and stop scripts; a sprite
// takes the children of the entry's first frame, drawing included, in their authored order.
void populate(rt::DisplayObjectContainer& target, const std::string& symbol);

}  // namespace symbolArt

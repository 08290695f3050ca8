#pragma once

#include <string>
#include <vector>

namespace rt {
class DisplayObjectContainer;
}

namespace symbolArt {

// Gives a class with code of its own (a screen, the touch pad) the authored content of the
// catalogue entry of its name. A clip takes the entry's timeline and stop scripts; a sprite
// takes the children of the entry's first frame, drawing included, in their authored order.
void populate(rt::DisplayObjectContainer& target, const std::string& symbol);

// Starts drawing, ahead of use and on worker threads, all the art the named symbols can show
// (every frame of a clip, and what its frames place), so nothing is drawn for the first time in
// play; finishPreparing() waits until it is all drawn, or the art of the named symbols.
void prepare(const std::vector<std::string>& symbols);
void finishPreparing();
void finishPreparing(const std::vector<std::string>& symbols);

}  // namespace symbolArt

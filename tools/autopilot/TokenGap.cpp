/*
 * Measures how far apart the bike's and a token's boxes are, after each box is mapped through its
 * concatenated matrix into one shared space.
 */
#include "tools/autopilot/TokenGap.h"

#include <algorithm>

#include "game/objects/collectable.h"
#include "game/ride/biker.h"

double tokenGap(const collectable& token, const biker& bike) {
    const auto bikeBox = bike.bmx()->localBounds();
    const auto tokenBox = token.localBounds();
    if (!bikeBox || !tokenBox)
        return -1;
    const rt::Rectangle b = bike.bmx()->concatenatedMatrix().transformRect(*bikeBox);
    const rt::Rectangle t = token.concatenatedMatrix().transformRect(*tokenBox);
    // Largest edge distance, clamped at 0: for overlapping boxes every difference is negative. For
    // example, token left 110 and bike right 100 give 10.
    return std::max({0.0, t.left() - b.right(), b.left() - t.right(), t.top() - b.bottom(),
                     b.top() - t.bottom()});
}

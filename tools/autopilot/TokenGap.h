#pragma once

class biker;
class collectable;

// The gap, in stage pixels, between the bike's box and a token's box as the token's own hit test
// sees them: 0 when they touch. Negative when either has no box.
double tokenGap(const collectable& token, const biker& bike);

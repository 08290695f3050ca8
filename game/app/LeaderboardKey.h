#pragma once

namespace rt {
class Stage;
}

// On a device the L key makes the game's own leaderboard call, signing the player in first when
// needed: the game has no button for it. Listens on the stage for the rest of the run.
void openLeaderboardOnKey(rt::Stage& stage);

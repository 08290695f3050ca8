#pragma once

#include <string>

// What one ride came to: whether it reached the finish, when the play screen closed, the
// score and tokens it ended with, its crashes and the medals it earned.
struct RideResult {
    int level = 1;  // 1-15
    bool finished = false;
    std::uint64_t frames = 0;  // frames stepped until the play screen closed (or the limit)
    int score = 0;
    int targetScore = 0;
    int tokens = 0;
    int tokensInLevel = 0;
    int crashes = 0;

    // Medals are earned only by a finished ride.
    bool noCrashMedal() const { return finished && crashes == 0; }
    bool scoreMedal() const { return finished && score >= targetScore; }
    bool tokenMedal() const { return finished && tokens == tokensInLevel; }
    bool allMedals() const { return noCrashMedal() && scoreMedal() && tokenMedal(); }

    // "nocrash,score,tokens" as earned, "none" without any.
    std::string medals() const;
    // The machine-readable line:
    // "result: level=N finished=0|1 frames=F score=S tokens=T/M crashes=C medals=..."
    std::string line() const;
};

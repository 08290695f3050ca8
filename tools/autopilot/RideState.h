#pragma once

#include <cstdint>

// What a planner may know of a ride at one moment, read from the play screen and the rider. A
// plain record, so a game process can send it to the planner over a socket as it is.
struct RideState {
    std::uint64_t frame = 0;  // frames stepped so far
    // The level.
    double startX = 0;   // where the rider starts
    double finishX = 0;  // the finish line
    int targetScore = 0;
    int tokensInLevel = 0;
    int checkpoints = 0;  // not counting the finish
    static constexpr int MAX_CHECKPOINTS = 3;
    double checkpointX[MAX_CHECKPOINTS] = {};  // where the first `checkpoints` of them stand
    // The rider (back wheel, gameArea pixels; speed in pixels per frame).
    double x = 0;
    double y = 0;
    double speed = 0;
    double jumpPower = 0;
    double grav = 0;
    bool onGround = false;
    bool grinding = false;
    bool alive = true;
    // The ride.
    int score = 0;
    int tokens = 0;
    // For each token still out, how near the bike has come to it so far: 1 touching, 0 at
    // TOKEN_REACH pixels or more; summed.
    double tokenCloseness = 0;
    int tokensBehind = 0;         // tokens still out that the rider has left well behind
    double nextTokenAhead = 1e9;  // level pixels from the rider to the nearest token still out
    int crashes = 0;
    int lives = 0;
    double spawnX = 0;               // where the rider comes back after a crash
    std::uint64_t respawnFrame = 0;  // when the rider last came back after a crash (0: never)
    double respawnX = 0;             // where the rider last came back (when respawnFrame > 0)
    bool countingDown = false;       // past the finish or crashed: the screen counts down
    bool closed = false;             // the play screen has closed
    bool failed = false;             // the game process failed to play
};

// One key event a tactic sent: pressed or released, on a frame.
struct KeyPress {
    std::uint64_t frame = 0;
    std::uint32_t code = 0;
    bool down = false;
};

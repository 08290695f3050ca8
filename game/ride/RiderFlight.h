#pragma once

#include <algorithm>

// The rider's motion through the air without any display object: the back wheel's state and
// one frame of free flight. The rider (biker) flies with it, and the level generator steps it
// frame by frame to lay stars along jump arcs and to size arrow throws, so both follow one
// motion. Units: gameArea pixels (y down), pixels per frame; one step() is one frame.
struct RiderFlight {
    // A wheel centre rests this far above its line, pixels.
    static constexpr double WHEEL_RADIUS = 9.0;
    // Upward push of a jump from level ground, pixels per frame; a jump off a rising slope
    // adds a third of the rise between the wheels.
    static constexpr double JUMP_POWER = 33.0;
    // The jump push left after each frame of flight.
    static constexpr double JUMP_DECAY = 0.9;
    // Gravity grows by one pixel per frame each frame up to this cap, which an arrow's upward
    // throw (a negative powY) raises by as much.
    static constexpr double GRAV_CAP = 25.0;

    double x = 0.0;  // back wheel centre
    double y = 0.0;
    double speed = 0.0;  // forward speed, unchanged in the air
    double jumpPower = 0.0;
    double grav = 0.0;
    double powX = 0.0;  // an arrow's throw, added every frame until the rider comes down
    double powY = 0.0;

    // One frame of flight. The sums keep the game's order of operations, so every rider and
    // every tool stepping from the same state gets the same doubles.
    void step() {
        x = x + speed + powX;
        y = y + grav - jumpPower + powY;
        grav = std::min(GRAV_CAP - powY, grav + 1);
        jumpPower *= JUMP_DECAY;
    }
};

#pragma once
// The rider's flight step, as the game computes it, used to lay stars along jump arcs and to size
// arrow throws. Document space: y grows upwards.

#include <vector>

namespace levelgen {

struct FlightPoint {
    double x, y;  // back wheel centre
};

struct Takeoff {
    double x = 0, y = 0;  // back wheel centre
    double speed = 0;     // pixels per frame
    double jumpPower = 0;
    double powX = 0, powY = 0;  // arrow throw, game space (powY < 0 throws upwards)
};

// Back wheel positions after each flight frame until the wheel has come down to floorY or
// maxFrames have passed.
std::vector<FlightPoint> fly(const Takeoff& takeoff, double floorY, int maxFrames = 120);

// A jump from level ground: 33 pixels per frame upwards.
constexpr double kJumpPower = 33;
// Wheel centre above the ground line.
constexpr int kWheelRadius = 9;

}  // namespace levelgen

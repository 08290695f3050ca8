#pragma once
// The rider's flight from a take-off, in document space (y grows upwards), used to lay stars
// along jump arcs and to size arrow throws. The motion itself is the game's (RiderFlight).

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

}  // namespace levelgen

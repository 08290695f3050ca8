#include "tools/levelgen/Flight.h"

#include <algorithm>

namespace levelgen {

std::vector<FlightPoint> fly(const Takeoff& t, double floorY, int maxFrames) {
    std::vector<FlightPoint> path;
    double x = t.x, gy = -t.y;  // game space, y downwards
    double grav = 0, jump = t.jumpPower;
    for (int frame = 0; frame < maxFrames; ++frame) {
        x += t.speed + t.powX;
        gy += grav - jump + t.powY;
        grav = std::min(25 - t.powY, grav + 1);
        jump *= 0.9;
        path.push_back({x, -gy});
        if (-gy <= floorY && frame > 0)
            break;
    }
    return path;
}

}  // namespace levelgen

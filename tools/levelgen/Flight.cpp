#include "tools/levelgen/Flight.h"

#include "game/ride/RiderFlight.h"

namespace levelgen {

std::vector<FlightPoint> fly(const Takeoff& t, double floorY, int maxFrames) {
    std::vector<FlightPoint> path;
    // Game space has y downwards; negating is exact, so the arc is the rider's to the last bit.
    RiderFlight flight{t.x, -t.y, t.speed, t.jumpPower, 0.0, t.powX, t.powY};
    for (int frame = 0; frame < maxFrames; ++frame) {
        flight.step();
        path.push_back({flight.x, -flight.y});
        if (-flight.y <= floorY && frame > 0)
            break;
    }
    return path;
}

}  // namespace levelgen

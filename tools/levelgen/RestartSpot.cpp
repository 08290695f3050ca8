/*
 * Checks checkpoints as restart spots against the document's ground and hazards. mainGround joins
 * the filled grounds into one polyline and groundHeightAt reads its height at an x. unfairRestart
 * runs its tests in a fixed order and reports only the first failure; checkRestarts applies it to
 * each checkpoint and throws on the first unfair one.
 */
#include "tools/levelgen/RestartSpot.h"

#include <algorithm>
#include <stdexcept>

namespace levelgen {

using namespace restart;

// Interpolates on every segment that spans x, skipping vertical ones, and keeps the largest y.
// Integer division truncates: a=(0,100), b=(10,125), x=5 gives 100+25*5/10=112. Fewer than two
// points give none.
std::optional<int> groundHeightAt(const std::vector<Pt>& ground, int x) {
    std::optional<int> best;
    for (size_t k = 1; k < ground.size(); ++k) {
        const Pt a = ground[k - 1], b = ground[k];
        if (a.x == b.x || x < std::min(a.x, b.x) || x > std::max(a.x, b.x))
            continue;
        const int y = a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
        if (!best || y > *best)
            best = y;
    }
    return best;
}

// Because the grounds are joined, the last point of one and the first point of the next also form
// a segment.
std::vector<Pt> mainGround(const LevelDocument& doc) {
    std::vector<Pt> out;
    for (const LevelDocument::Ground& g : doc.grounds)
        if (g.filled)
            out.insert(out.end(), g.points.begin(), g.points.end());
    return out;
}

namespace {

// Positions as the messages give them: the generator places everything at whole pixels.
std::string whole(double x) {
    return std::to_string(static_cast<long long>(x));
}

// How far ahead of the spot (negative: behind) something at x lies, as the message says it.
std::string where(double x, int spotX) {
    const long long d = static_cast<long long>(x) - spotX;
    return d >= 0 ? std::to_string(d) + " px ahead" : std::to_string(-d) + " px behind";
}

}  // namespace

std::string unfairRestart(const LevelDocument& doc, const std::vector<Pt>& ground, Pt spot) {
    // Samples every 4 px, so a spot at x 1000 checks 31 heights from 940 to 1060, and each must
    // equal the spot's.
    for (int x = spot.x - kLevelAround; x <= spot.x + kLevelAround; x += 4) {
        const std::optional<int> y = groundHeightAt(ground, x);
        if (!y)
            return "no ground " + where(x, spot.x);
        if (*y != spot.y)
            return "ground at height " + std::to_string(*y) + " " + where(x, spot.x) +
                   ", not level with the spot";
    }
    // Dangers count from 80 px behind to 650 px ahead; a car counts when the span between its x
    // and endX overlaps that window.
    const int from = spot.x - kBehind, to = spot.x + kReach;
    for (const LevelDocument::Danger& d : doc.dangers)
        if (d.x >= from && d.x <= to)
            return (d.type == "emptycrash" ? std::string("crash spot ") : d.type + " ") +
                   where(d.x, spot.x);
    // Birds fly well above the ground, out of reach of a rider who has not jumped yet.
    for (const LevelDocument::Car& c : doc.cars)
        if (c.sprite != "bird" && std::max(c.x, c.endX) >= from && std::min(c.x, c.endX) <= to)
            return c.sprite + " moving from x " + whole(c.x) + " to " + whole(c.endX) +
                   " across the first second of riding";
    const int padsFrom = spot.x - kLevelAround, padsTo = spot.x + kPadsAhead;
    for (const LevelDocument::Pickup& p : doc.pickups)
        if (p.type == "arrow" && p.x >= padsFrom && p.x <= padsTo)
            return "arrow pad " + where(p.x, spot.x);
    for (const LevelDocument::Speed& s : doc.speeds)
        if (s.x + s.radius >= padsFrom && s.x - s.radius <= padsTo)
            return std::string(s.slow ? "slowing" : "speeding") + " zone " + where(s.x, spot.x);
    return {};
}

void checkRestarts(const LevelDocument& doc) {
    const std::vector<Pt> ground = mainGround(doc);
    int number = 0;
    for (const LevelDocument::CheckPoint& c : doc.checkPoints) {
        if (c.type != "checkpoint")
            continue;
        // Only checkpoints of type checkpoint are numbered, from 1, so other types do not shift
        // the numbers in the message.
        ++number;
        const std::string why = unfairRestart(doc, ground, {c.x, c.y});
        if (!why.empty())
            throw std::runtime_error("checkpoint " + std::to_string(number) + " at (" +
                                     std::to_string(c.x) + ", " + std::to_string(c.y) +
                                     ") is no fair restart: " + why);
    }
}

}  // namespace levelgen

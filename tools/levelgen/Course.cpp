/*
 * Generates a level layout from a LevelSpec, a quota of scenery sprites and ramp profiles. build
 * first plans a shuffled list of features (kickers, downhills, rail runs, rail pits, pits and
 * arrow pits) and checks their widths and run-up needs against the level's length. Spare length
 * becomes hazard runs, and what is left is split into flat runs with random weights. Each feature
 * is then laid left to right, appending ground profile points, scenery, flight arcs and spots for
 * the later placing passes. quota_ is counted down as sprites are placed and must end at zero, and
 * all random choices come from rng_, seeded from spec.seed.
 */
#include "tools/levelgen/Course.h"
#include "tools/levelgen/CourseConstants.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numeric>
#include <stdexcept>

#include "game/ride/RiderFlight.h"

namespace levelgen {

using namespace course;

namespace {

// Each ramp sprite's quota is split: its mirrored count becomes downhills, the rest become
// kickers.
const char* const kRamps[] = {"ground1", "ground2", "ground3", "ground4",
                              "ground5", "ground6", "ground7", "ground9"};

}  // namespace

Course::Course(const LevelSpec& spec, const LevelQuota& quota, const RampProfiles& profiles)
    : spec_(spec), quota_(quota), profiles_(profiles), rng_(spec.seed) {}

// A sprite missing from the quota counts as none left.
int Course::left(const std::string& sprite) const {
    auto it = quota_.scenery.find(sprite);
    return it == quota_.scenery.end() ? 0 : it->second;
}

// Throws when fewer than n remain; otherwise subtracts n and returns it.
int Course::take(const std::string& sprite, int n) {
    if (left(sprite) < n)
        throw std::runtime_error(at(spec_) + "out of " + sprite);
    quota_.scenery[sprite] -= n;
    return n;
}

// The intended ground height at x: a straight line from yStart_ at startX-500 to finishY+60 at
// finishX-700, held flat outside that span. Halfway along it gives yStart_ plus half the
// difference. yStart_ must already be set.
int Course::target(int x) const {
    const int x0 = spec_.startX - 500, x1 = spec_.finishX - 700;
    double t = std::clamp(double(x - x0) / (x1 - x0), 0.0, 1.0);
    return static_cast<int>(std::lround(yStart_ + (spec_.finishY + 60 - yStart_) * t));
}

// Uses the first recorded run that covers x, and the target line elsewhere; runs_ fills up as the
// layout advances, so early calls see fewer runs.
int Course::groundAt(int x) const {
    for (const Run& r : runs_)
        if (x >= r.xa && x <= r.xb)
            return r.y;
    return target(x);
}

// Drops an exact repeat of the last point and rejects a step to the left. An equal x with a new y
// is kept, which makes vertical walls possible.
void Course::addPoint(int x, int y) {
    if (!profile_.empty()) {
        const Pt& last = profile_.back();
        if (last.x == x && last.y == y)
            return;
        if (x < last.x)
            throw std::runtime_error(at(spec_) + "ground runs backwards");
    }
    profile_.push_back({x, y});
}

// Profile tops are stored with y downward from the top, so each point is flipped into level y (ay
// + height - t.y). A mirrored profile is also flipped in x and then reversed so its points still
// run left to right.
void Course::addProfile(const std::string& sym, int ax, int ay, bool mirrored) {
    const RampProfile& p = profiles_.at(sym);
    std::vector<Pt> points;
    for (const Pt& t : p.top)
        points.push_back({ax + (mirrored ? p.width - t.x : t.x), ay + p.height - t.y});
    if (mirrored)
        std::reverse(points.begin(), points.end());
    for (const Pt& q : points)
        addPoint(q.x, q.y);
}

// Uses up one of the sprite's quota, and for a mirrored sprite one of its mirrored quota as well;
// the mirroring is stored as an x scale of -1.
void Course::addScenery(std::vector<LevelDocument::Object>& layer, const std::string& sprite, int x,
                        int y, double angle, bool mirrored) {
    take(sprite);
    if (mirrored) {
        auto it = quota_.mirrored.find(sprite);
        if (it == quota_.mirrored.end() || it->second == 0)
            throw std::runtime_error(at(spec_) + "out of mirrored " + sprite);
        --it->second;
    }
    layer.push_back({0, sprite, x, y, angle, mirrored ? -1.0 : 1.0, 1});
}

// ---------------------------------------------------------------------------------------------
// Planning

void Course::planRails() {
    // Level 4 has two kinked rails, each with 5 vertices, 3 tiles, a length of 132 and no braced
    // bits; the rest are normal rails.
    const int kinked = spec_.level == 4 ? 2 : 0;
    const int normal = spec_.rails - kinked;
    std::vector<int> v = splitByWeight(spec_.railVertices - 5 * kinked,
                                       std::vector<double>(normal, 1), std::vector<int>(normal, 5));
    // A normal rail may have at most 44 vertices.
    for (int n : v)
        if (n > 44)
            throw std::runtime_error(at(spec_) + "a rail would need more than 44 vertices");
    railVertices_ = v;
    for (int k = 0; k < kinked; ++k)
        railVertices_.push_back(5);

    std::vector<double> weights(v.begin(), v.end());
    // Requires verticalRailPosts_ to be set first (planFeatures does so). The flatRail tiles left
    // after the pit posts and the kinked rails' 3 each go to the normal rails in proportion to
    // their vertex counts.
    const int tiles = left("flatRail") - verticalRailPosts_ - 3 * kinked;
    railTiles_ = splitByWeight(tiles, weights, std::vector<int>(normal, 6));
    for (int k = 0; k < kinked; ++k)
        railTiles_.push_back(3);
    // Short levels overlap their rail tiles to keep the rails short.
    for (int r = 0; r < normal; ++r)
        railLengths_.push_back(std::min(railTiles_[r] * 44, spec_.railMax));
    for (int k = 0; k < kinked; ++k)
        railLengths_.push_back(132);
    std::vector<double> bitWeights(railTiles_.begin(), railTiles_.end());
    // Weight 0 keeps every railBit off the kinked rails.
    for (int k = 0; k < kinked; ++k)
        bitWeights[normal + k] = 0;
    railBits_ = splitByWeight(left("railBit"), bitWeights, std::vector<int>(spec_.rails, 0));
}

void Course::planFeatures() {
    const int kinked = spec_.level == 4 ? 2 : 0;
    const int normal = spec_.rails - kinked;
    // At most half the normal rails (rounded up) become pits, and one per 8 points of emptyCrash
    // left after 4 per arrow. For example, emptyCrash 60, 3 arrows and 5 normal rails give min(3,
    // 48/8) = 3.
    int railPits =
        std::min((normal + 1) / 2, std::max(0, (spec_.emptyCrash - 4 * spec_.arrows) / 8));
    // Two posts per rail pit, set before planRails so that it takes them out of the flatRail
    // tiles.
    verticalRailPosts_ = 2 * railPits;
    planRails();

    std::vector<Feature> list;
    int kickers = 0;
    for (const char* sym : kRamps) {
        auto m = quota_.mirrored.find(sym);
        int down = m == quota_.mirrored.end() ? 0 : m->second;
        int up = left(sym) - down;
        for (int i = 0; i < up; ++i, ++kickers)
            list.push_back({Kind::Kicker, sym});
        for (int i = 0; i < down; ++i)
            list.push_back({Kind::Downhill, sym});
    }
    // The first railPits rails become pits; a pit may later turn back into a run.
    for (int r = 0; r < spec_.rails; ++r) {
        Feature f{r < railPits ? Kind::RailPit : Kind::RailRun, ""};
        f.rail = r;
        list.push_back(f);
    }
    for (int a = 0; a < spec_.arrows; ++a)
        list.push_back({Kind::ArrowPit, ""});
    // Kickers that end over a gap get more common as the levels go on.
    int kickerGaps = static_cast<int>(std::lround(kickers * (0.15 + 0.035 * spec_.level)));
    // Each arrow costs 7 of emptyCrash, each rail pit 5 and each gap kicker 4. What remains buys
    // one plain pit per 5, with at least 1 and at most 14.
    int budget = spec_.emptyCrash - 7 * spec_.arrows - 5 * railPits - 4 * kickerGaps;
    int pits = std::clamp(budget / 5, 1, 14);
    for (int p = 0; p < pits; ++p)
        list.push_back({Kind::Pit, ""});

    // Deterministic shuffle; the first features of a level stay gentle.
    for (size_t i = list.size(); i > 1; --i)
        std::swap(list[i - 1], list[rng_.range(0, int(i) - 1)]);
    // Only the first three features are reordered: kickers and rail runs among them move to the
    // front, keeping their order.
    std::stable_partition(
        list.begin(), list.begin() + std::min<size_t>(3, list.size()),
        [](const Feature& f) { return f.kind == Kind::Kicker || f.kind == Kind::RailRun; });
    int given = 0;
    // Each kicker gets a gap with chance 0.6 + 0.02 × level until kickerGaps are given, so fewer
    // may be given. Here gap is only a flag; it becomes a width below.
    for (Feature& f : list)
        if (f.kind == Kind::Kicker && given < kickerGaps &&
            rng_.unit() < 0.6 + 0.02 * spec_.level) {
            f.gap = 1;
            ++given;
        }

    // A rail too short to span a gap with both corner pairs rides over flat ground instead.
    for (Feature& f : list)
        if (f.kind == Kind::RailPit) {
            int length = railLengths_[f.rail];
            // 166 is two corner pairs of 83. For example, a 440 rail leaves 440 - 160 - 120 - 166
            // = -6 and becomes a run, while an 880 rail leaves 880 - 264 - 286 = 330 and stays a
            // pit.
            if (length - std::clamp(length * 3 / 10, 160, 340) - 120 - 166 < 200) {
                f.kind = Kind::RailRun;
                // Its two pit posts become rail tiles.
                railTiles_[f.rail] += 2;
                verticalRailPosts_ -= 2;
            }
        }

    // Corner pairs: drop corners on lips and pit edges, step corners on the far sides of gaps.
    auto spread = [&](int count, auto eligible, auto apply) {
        std::vector<size_t> idx;
        for (size_t i = 0; i < list.size(); ++i)
            if (eligible(list[i]))
                idx.push_back(i);
        if (int(idx.size()) < count)
            throw std::runtime_error(at(spec_) + "too few places for corners");
        for (int k = 0; k < count; ++k)
            apply(list[idx[(2 * k + 1) * idx.size() / (2 * count)]]);
    };
    // The whole corner2 quota becomes drop corners, one pair per chosen feature.
    spread(
        left("corner2"),
        [](const Feature& f) { return f.kind != Kind::Downhill && f.kind != Kind::RailRun; },
        [](Feature& f) { f.dropCorners = true; });
    spread(
        left("corner1"),
        [](const Feature& f) {
            return f.kind == Kind::Pit || f.kind == Kind::ArrowPit || f.kind == Kind::RailPit ||
                   f.gap;
        },
        [](Feature& f) { f.stepCorners = true; });

    for (Feature& f : list) {
        // 80 per corner pair; each gap is at least this plus 80 wide, which leaves room between
        // the corners.
        const int corners = 80 * (f.dropCorners + f.stepCorners);
        switch (f.kind) {
            case Kind::Kicker:
                if (f.gap)
                    f.gap =
                        std::max(corners + 80, rng_.range(spec_.pitMin + 40, spec_.pitMax + 60));
                // needBefore and needAfter are the flat ground a feature needs on each side;
                // slackFor turns them into minimum run lengths.
                f.needBefore = 0;  // the ramp is its own run-up
                f.needAfter = f.gap ? kLanding : 0;
                break;
            case Kind::Pit:
                f.gap = std::max(corners + 80, rng_.range(spec_.pitMin, spec_.pitMax));
                f.needBefore = kRunUp;
                f.needAfter = kLanding;
                break;
            case Kind::ArrowPit:
                f.gap = std::max(corners + 80,
                                 std::min(680, 340 + 24 * spec_.level + rng_.range(0, 60)));
                f.needBefore = 300;
                f.needAfter = kLanding + 40;
                break;
            case Kind::RailPit: {
                int length = railLengths_[f.rail];
                int approach = std::clamp(length * 3 / 10, 160, 340), exit = 120;
                // The gap fills what the rail spans beyond its approach and exit, less 83 per
                // corner pair. For example, an 880 rail without corners gives 880 - 264 - 120 =
                // 496.
                f.gap = length - approach - exit - 83 * (f.dropCorners + f.stepCorners);

                f.needBefore = approach + 120;
                f.needAfter = exit + 150;
                break;
            }
            case Kind::RailRun:
            case Kind::Downhill:
            case Kind::HazardRun:
                break;
        }
    }
    features_ = list;
}

// Must match how far layFeature advances x, or build's end check fails. For example, a kicker
// without a gap but with drop corners spans profile width + 83 + 80, just as layFeature ends at xl
// + 80.
int Course::widthOf(const Feature& f) const {
    const int c2 = f.dropCorners ? 83 : 0, c1 = f.stepCorners ? 83 : 0;
    switch (f.kind) {
        case Kind::Kicker:
            return profiles_.at(f.sym).width + c2 + (f.gap ? f.gap + c1 : (f.dropCorners ? 80 : 0));
        case Kind::Pit:
        case Kind::ArrowPit:
            return c2 + f.gap + c1;
        case Kind::RailPit:
            return c2 + f.gap + c1;
        case Kind::RailRun:
            return railLengths_[f.rail] + 120;
        case Kind::Downhill:
            return profiles_.at(f.sym).width;
        case Kind::HazardRun:
            return kHazardRun;
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Laying out

void Course::layPit(int xLip, int yTop, int y2, int gap, int depth, bool corner2Placed,
                    bool dropCorners, bool stepCorners, int& x) {
    // The floor lies `depth` below the lower of the two rims (y grows upward).
    const int floor = std::min(yTop, y2) - depth;
    // When corner2 was placed, its profile already supplied the lip point.
    if (!corner2Placed)
        addPoint(xLip, yTop);
    if (dropCorners) {
        addPoint(xLip, floor + 41);
        addScenery(ground_, "corner4", xLip, floor - 35);
        addProfile("corner4", xLip, floor - 35, false);
    } else {
        addPoint(xLip, floor);
    }
    const int x2 = xLip + gap;
    // With step corners, corner3 sits on the floor at the far wall and corner1 on the far rim, and
    // x ends 83 past the gap; without them the far wall is a plain vertical step.
    if (stepCorners) {
        addScenery(ground_, "corner3", x2 - 80, floor - 35);
        addProfile("corner3", x2 - 80, floor - 35, false);
        addPoint(x2, y2 - 80);
        addScenery(ground_, "corner1", x2, y2 - 80);
        addProfile("corner1", x2, y2 - 80, false);
        x = x2 + 83;
    } else {
        addPoint(x2, floor);
        addPoint(x2, y2);
        x = x2;
    }
    // Records lip x, far edge x, floor and top; a rail pit reads this record right after laying
    // its pit.
    gaps_.push_back({xLip, x2, floor, yTop});
}

// Simulates the flight with fly down to floorY, keeps every third point (from index 2, leaving out
// the last) shifted by (28, 24), and takes the highest kept point (largest y) as the apex.
void Course::addArc(double x, double y, double speed, double jumpPower, double powX, double powY,
                    double floorY, bool withToken) {
    Takeoff t;
    t.x = x;
    t.y = y;
    t.speed = speed;
    t.jumpPower = jumpPower;
    t.powX = powX;
    t.powY = powY;
    std::vector<FlightPoint> path = fly(t, floorY);
    ArcPath arc;
    arc.token = withToken;
    arc.apex = {int(x), int(y)};
    for (size_t i = 2; i + 1 < path.size(); i += 3) {
        Pt p{int(std::lround(path[i].x)) + 28, int(std::lround(path[i].y)) + 24};
        arc.points.push_back(p);
        if (p.y > arc.apex.y)
            arc.apex = p;
    }
    arcs_.push_back(arc);
}

// Tiles are spread evenly from xs to xe-44: 10 tiles over 440 are 44 apart. max(1, tiles-1) avoids
// a division by zero for a single tile, which sits at xs.
void Course::addRailArt(int rail, int xs, int yr, int pitFrom, int pitTo, int pitFloor) {
    const int tiles = railTiles_[rail];
    const int length = railLengths_[rail], xe = xs + length;
    const bool kinked = railVertices_[rail] == 5 && spec_.level == 4 && rail >= spec_.rails - 2;
    for (int k = 0; k < tiles; ++k)
        addScenery(rails_, "flatRail",
                   xs + int(std::lround(double(k) * (length - 44) / std::max(1, tiles - 1))),
                   yr - kRailArt);
    // A kinked rail gets no end caps. Other rails start with railStart while any are left, else
    // flatRailStart, and end with a mirrored flatRailStart.
    if (!kinked) {
        if (left("railStart") > 0)
            addScenery(rails_, "railStart", xs, yr - kRailAbove);
        else
            addScenery(rails_, "flatRailStart", xs, yr - kRailAbove);
        addScenery(rails_, "flatRailStart", xe - 21, yr - kRailAbove, 0, true);
    }
    // Braced sections (a tile with its truss below), spread between the ends.
    for (int k = 0; k < railBits_[rail]; ++k)
        addScenery(rails_, "railBit", xs + (k + 1) * length / (railBits_[rail] + 1) - 22,
                   yr - 9 - 36);
    // Only for rail pits: two flatRail tiles turned upright, one at the rail by the pit's middle
    // and one at the pit floor. These are the two posts verticalRailPosts_ counted per pit.
    if (pitTo > pitFrom) {
        const int xm = (pitFrom + pitTo) / 2;
        addScenery(rails_, "flatRail", xm, yr - kRailArt, 90);
        addScenery(rails_, "flatRail", xm + 14, pitFloor, 270);
    }
    std::vector<Pt> points;
    const int n = railVertices_[rail];
    if (kinked) {
        points = {{xs, yr}, {xs + 44, yr}, {xs + 88, yr}, {xs + 84, yr}, {xe, yr}};
    } else {
        // n vertices evenly spaced from xs to xe inclusive.
        for (int k = 0; k < n; ++k)
            points.push_back({xs + int(std::lround(double(k) * length / (n - 1))), yr});
    }
    // Indexed by rail number; rails are laid in feature order, so the vector grows as needed.
    if (int(doc_.rails.size()) <= rail)
        doc_.rails.resize(rail + 1);
    doc_.rails[rail] = points;
    std::vector<Pt> starLine;
    // Star spots every 110 pixels, from 60 past the start to 40 before the end: a 440 rail gets 4
    // spots.
    for (int sx = xs + 60; sx < xe - 40; sx += 110)
        starLine.push_back({sx, yr + 30});
    if (!starLine.empty())
        railStarGroups_.push_back(starLine);
    // A token spot 70 past each rail's end, except on kinked rails.
    if (!kinked)
        tokenSpots_.push_back({xe + 70, yr + 120});
}

// x and y move to the far end of what is laid, at its ground height there.
void Course::layFeature(const Feature& f, int runBefore, int& x, int& y) {
    switch (f.kind) {
        case Kind::Kicker: {
            const RampProfile& p = profiles_.at(f.sym);
            addScenery(ground_, f.sym, x, y - 35);
            addProfile(f.sym, x, y - 35, false);
            kickers_.push_back({x, y, f.sym});
            // top is the kicker's lip height and xr its right edge.
            const int top = y + p.rise(), xr = x + p.width;
            int xl = xr;
            if (f.dropCorners) {
                addScenery(ground_, "corner2", xr, top - 80);
                addProfile("corner2", xr, top - 80, false);
                xl = xr + 83;
            }
            lipSpots_.push_back({f.dropCorners ? xr + 30 : xr - 4, top});
            if (!f.gap) {
                int h = top - (target(xl + 500) + rng_.range(-40, 40));
                h = std::clamp(h, f.dropCorners ? 130 : 0, 560);
                if (h < 70 && !f.dropCorners)
                    h = h < 35 ? 0 : 70;  // a climbing level keeps the height
                const int yl = top - h;
                // Drops of 120 or more record a lean spot just before the landing edge.
                if (h >= 120)
                    leanSpots_.push_back({xl - 36, top});
                if (f.dropCorners) {
                    addPoint(xl, yl + 41);
                    addScenery(ground_, "corner4", xl, yl - 35);
                    addProfile("corner4", xl, yl - 35, false);
                    x = xl + 80;
                } else {
                    addPoint(xl, yl);
                    x = xl;
                }
                // Traces a jump off the lip at speed 16 with extra jump power, down to the
                // landing, carrying a token.
                addArc(xl - 20, top + RiderFlight::WHEEL_RADIUS, 16, RiderFlight::JUMP_POWER + 8, 0,
                       0, yl + RiderFlight::WHEEL_RADIUS, true);
                y = yl;
            } else {
                int y2 =
                    std::clamp(target(xl + f.gap + 300) + rng_.range(-30, 30), top - 260, top - 20);
                addArc(xl - 30, top + RiderFlight::WHEEL_RADIUS, 18, RiderFlight::JUMP_POWER + 8, 0,
                       0, y2 + RiderFlight::WHEEL_RADIUS, true);
                // The drop corner is passed as already placed, so layPit skips the lip point.
                layPit(xl, top, y2, f.gap, rng_.range(150, 230), f.dropCorners, f.dropCorners,
                       f.stepCorners, x);
                y = y2;
            }
            return;
        }
        case Kind::Downhill: {
            const RampProfile& p = profiles_.at(f.sym);
            // A downhill is a mirrored ramp whose top sits at y; the ground leaves it `rise`
            // lower.
            addScenery(ground_, f.sym, x, y - p.rise() - 35, 0, true);
            addProfile(f.sym, x, y - p.rise() - 35, true);
            downhills_.push_back({x, y, f.sym});
            x += p.width;
            y -= p.rise();
            return;
        }
        case Kind::HazardRun:
            runs_.push_back({x, x + kHazardRun, y, false});
            hazardRunSpots_.push_back({x + kHazardRun / 2, y});
            x += kHazardRun;  // flat: the next vertex closes the stretch
            return;
        case Kind::RailRun: {
            const int length = railLengths_[f.rail];
            railRunSpots_.push_back({x + 60 + length / 2, y});
            // The rail starts 60 in, and the stretch is recorded as ground for groundAt.
            runs_.push_back({x, x + length + 120, y, false});
            addRailArt(f.rail, x + 60, y + kRailAbove, 0, 0, 0);
            x += length + 120;
            addPoint(x, y);
            return;
        }
        case Kind::Pit:
        case Kind::ArrowPit:
        case Kind::RailPit: {
            int xLip = x;
            if (f.dropCorners) {
                addScenery(ground_, "corner2", x, y - 80);
                addProfile("corner2", x, y - 80, false);
                xLip = x + 83;
            }
            const int yTop = y;
            // The far rim depends on kind: a pit follows the target line but stays between 120
            // below and 20 above, an arrow pit is never higher and at most 200 below, and a rail
            // pit keeps the same height.
            int y2 = y, depth = rng_.range(150, 230);
            if (f.kind == Kind::Pit)
                y2 = std::clamp(target(xLip + f.gap + 300) + rng_.range(-30, 30), y - 120, y + 20);
            if (f.kind == Kind::ArrowPit) {
                y2 = std::clamp(target(xLip + f.gap + 300), y - 200, y);
                if (f.dropCorners)
                    depth = 520;
            }
            // Run-up spot 160 before the feature.
            runUps_.push_back(x - 160);
            if (f.kind == Kind::Pit)
                addArc(xLip - 60, yTop + RiderFlight::WHEEL_RADIUS, 17, RiderFlight::JUMP_POWER, 0,
                       0, y2 + RiderFlight::WHEEL_RADIUS, rng_.unit() < 0.5);
            if (f.kind == Kind::ArrowPit) {
                // Pick the softest throw that clears the gap from anywhere on the pad.
                const int padX = x - 110;
                int bestForce = 0, bestRot = 0;
                // Tries angles from 330 down to 280 in steps of 5 and forces from 100 to 500 in
                // steps of 5; the first throw that passes ends both loops, so it is the steepest
                // angle with its smallest force. A throw must pass from both ends of the pad, land
                // 180 to 700 past the far edge, and be above y2+40 when it passes 90 beyond that
                // edge.
                for (int rot = 330; rot >= 280 && !bestForce; rot -= 5)
                    for (int force = 100; force <= 500; force += 5) {
                        // The force is split into x and y components, each divided by 15.
                        double px = std::cos(rot * kPi / 180) * force / 15,
                               py = std::sin(rot * kPi / 180) * force / 15;
                        bool ok = true;
                        for (int from : {padX - 70, padX + 10}) {
                            std::vector<FlightPoint> path =
                                fly({double(from), yTop + RiderFlight::WHEEL_RADIUS, 0, 0, px, py},
                                    y2 + RiderFlight::WHEEL_RADIUS);
                            const FlightPoint& end = path.back();
                            double atWall = -1e9;
                            for (const FlightPoint& q : path)
                                if (q.x >= xLip + f.gap + 90) {
                                    atWall = q.y;
                                    break;
                                }
                            ok = ok && end.x > xLip + f.gap + 180 && end.x < xLip + f.gap + 700 &&
                                 atWall > y2 + 40;
                        }
                        if (ok) {
                            bestForce = force;
                            bestRot = rot;
                            break;
                        }
                    }
                if (!bestForce)
                    throw std::runtime_error(at(spec_) + "no arrow throw clears a gap of " +
                                             std::to_string(f.gap) + " dropping " +
                                             std::to_string(yTop - y2));
                // The arrow pickup keeps the chosen angle and force.
                doc_.pickups.push_back(
                    {double(padX), double(yTop + 12), "arrow", double(bestRot), double(bestForce)});
                double px = std::cos(bestRot * kPi / 180) * bestForce / 15,
                       py = std::sin(bestRot * kPi / 180) * bestForce / 15;
                addArc(padX - 30, yTop + RiderFlight::WHEEL_RADIUS, 0, 0, px, py,
                       y2 + RiderFlight::WHEEL_RADIUS, true);
                if (f.dropCorners && depth >= 489)
                    addScenery(ground_, "ground8", xLip - 35, yTop - 80, 90);
            }
            layPit(xLip, yTop, y2, f.gap, depth, f.dropCorners, f.dropCorners, f.stepCorners, x);
            if (f.kind == Kind::RailPit) {
                const Gap& g = gaps_.back();
                // Rebuilt from what layPit laid: the rail length less the pit's full width (from
                // its first corner to x) and the 120 exit. The rail thus starts that far before
                // the pit and ends 120 past it.
                const int approach =
                    railLengths_[f.rail] - (x - (xLip - (f.dropCorners ? 83 : 0))) - 120;
                addRailArt(f.rail, xLip - (f.dropCorners ? 83 : 0) - approach, yTop + kRailAbove,
                           g.x1, g.x2, g.floor);
            }
            y = y2;
            (void)runBefore;
            return;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Filling

int Course::slackFor(std::vector<int>& mins) const {
    // mins[i] is the least flat run before feature i; mins[n] is the run after the last feature.
    const int n = int(features_.size());
    const int x0 = spec_.startX - 500, xEnd = spec_.finishX - 700;
    mins.assign(n + 1, kMinRun);
    for (int i = 0; i <= n; ++i) {
        int before = i < n ? features_[i].needBefore : 0;
        int after = i > 0 ? features_[i - 1].needAfter : 0;
        // The flat ground of a rail run serves as run-up or landing for its neighbours.
        if (i > 0 && features_[i - 1].kind == Kind::RailRun)
            before = std::max(0, before - widthOf(features_[i - 1]));
        if (i < n && features_[i].kind == Kind::RailRun)
            after = std::max(0, after - widthOf(features_[i]));
        // Flat features are flat ground themselves: the runs beside them only serve their other
        // side.
        auto flatish = [](const Feature& f) {
            return f.kind == Kind::RailRun || f.kind == Kind::Downhill || f.kind == Kind::HazardRun;
        };
        bool besideFlat = (i < n && flatish(features_[i])) || (i > 0 && flatish(features_[i - 1]));
        // A run covers each side's need, and their sum less 150 since the two may share 150.
        // Unless it sits beside a flat feature, it is also at least min(kMinRun, sum). For
        // example, before 300 and after 200 give max(min(kMinRun, 500), 300, 200, 350).
        mins[i] = std::max({besideFlat ? 0 : std::min(kMinRun, before + after), before, after,
                            before + after - 150});
    }
    // The first run already gets kLead added in build.
    mins[0] = std::max(0, mins[0] - kLead);
    int widths = 0;
    for (const Feature& f : features_)
        widths += widthOf(f);
    // Spare length: the span less the lead, every feature's width and every minimum run.
    return xEnd - (x0 + kLead) - widths - std::accumulate(mins.begin(), mins.end(), 0);
}

LevelDocument Course::build() {
    // target() reads yStart_ during the layout.
    yStart_ = spec_.startY - 40;
    planFeatures();
    doc_.start = {double(spec_.startX), double(spec_.startY)};

    const int x0 = spec_.startX - 500, xEnd = spec_.finishX - 700;
    std::vector<int> mins;
    int slack = slackFor(mins);
    if (slack < 0)
        throw std::runtime_error(at(spec_) + "features overrun the level by " +
                                 std::to_string(-slack));
    // Spare length becomes flat stretches that each carry one hazard.
    const int hazards = spec_.artDangers + spec_.birds + spec_.clowns + spec_.rollers;
    // Each stretch costs kHazardRun plus 100 of slack, and there is at most one per hazard.
    const int stretches = std::min(hazards, slack / (kHazardRun + 100));
    for (int k = 0; k < stretches; ++k) {
        // Evenly spread insert positions; + k makes up for the stretches already inserted. With 10
        // features and 2 stretches they go in at 3 and 8.
        const size_t at = 1 + (2 * k + 1) * (features_.size() - 1) / (2 * stretches) + k;
        features_.insert(features_.begin() + std::min(at, features_.size()), {Kind::HazardRun, ""});
    }
    slack = slackFor(mins);
    // New stretches change the minimum runs beside them, so slack is measured again, and stretches
    // are removed from the end until the layout fits.
    while (slack < 0) {
        auto it = std::find_if(features_.rbegin(), features_.rend(),
                               [](const Feature& f) { return f.kind == Kind::HazardRun; });
        features_.erase(std::next(it).base());
        slack = slackFor(mins);
    }
    const int n = int(features_.size());
    std::vector<double> weights;
    for (int i = 0; i <= n; ++i)
        weights.push_back(0.5 + rng_.unit());
    // The slack is shared among the n+1 runs with random weights of 0.5 to 1.5.
    std::vector<int> extra = splitByWeight(slack, weights, std::vector<int>(n + 1, 0));

    int x = x0, y = yStart_;
    addPoint(x, y);
    for (int i = 0; i <= n; ++i) {
        const int len = mins[i] + extra[i] + (i == 0 ? kLead : 0);
        if (len > 0)
            runs_.push_back({x, x + len, y, true});
        x += len;
        addPoint(x, y);
        if (i < n)
            layFeature(features_[i], len, x, y);
    }
    // Any mismatch between widthOf and layFeature shows up here as an end point away from xEnd.
    if (x != xEnd)
        throw std::runtime_error(at(spec_) + "layout does not end where planned");
    // Down (or up) to the finish line's ground.
    addPoint(xEnd, y);
    addPoint(xEnd, spec_.finishY);
    // Flat ground from the end of the layout, at finish height, out to largestGroundX.
    runs_.push_back({xEnd, spec_.largestGroundX, spec_.finishY, false});
    addPoint(spec_.largestGroundX, spec_.finishY);

    // These passes read the runs, gaps, arcs and spots the layout recorded.
    placeHazards();
    placePlatforms();
    placeStrips();
    placePickups();
    placeZones();
    placeCheckpoints();
    placeDecor();
    finishGrounds();

    // Layers are joined back to front, and object ids are numbered from 1 in that order.
    for (const auto* layer : {&back_, &strips_, &ground_, &rails_, &front_})
        doc_.objects.insert(doc_.objects.end(), layer->begin(), layer->end());
    for (size_t i = 0; i < doc_.objects.size(); ++i)
        doc_.objects[i].id = int(i) + 1;
    auto byX = [](const auto& a, const auto& b) { return a.x < b.x; };
    std::stable_sort(doc_.cars.begin(), doc_.cars.end(), byX);
    for (size_t i = 0; i < doc_.cars.size(); ++i)
        doc_.cars[i].id = int(i) + 1;
    std::stable_sort(doc_.dangers.begin(), doc_.dangers.end(), byX);
    std::stable_sort(doc_.pickups.begin(), doc_.pickups.end(), byX);
    std::stable_sort(doc_.speeds.begin(), doc_.speeds.end(), byX);

    // Every quota must come out at exactly zero, so leftover sprites and over-use both fail.
    for (const auto& [sprite, count] : quota_.scenery)
        if (count != 0)
            throw std::runtime_error(at(spec_) + std::to_string(count) + " " + sprite +
                                     " left unplaced");
    return doc_;
}

}  // namespace levelgen

#include "tools/levelgen/Course.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numeric>
#include <stdexcept>

namespace levelgen {

namespace {

constexpr int kStrip = 368;      // width of a ground8 strip
constexpr int kRailAbove = 89;   // rail line above the ground at its end posts
constexpr int kRailArt = 23;     // tile top 9 below the line (a grinding wheel centre sits on it)
constexpr int kMinRun = 280;     // shortest flat run: one strip, a landing or a run-up
constexpr int kLanding = 280;    // kept clear of hazards after a gap
constexpr int kRunUp = 260;      // kept clear of hazards before a gap
constexpr int kHazardRun = 640;  // a flat stretch with one hazard in its middle
constexpr int kLead = 850;       // from the left end of the ground to the first run-up
constexpr double kPi = 3.14159265358979323846;

const char* const kRamps[] = {"ground1", "ground2", "ground3", "ground4",
                              "ground5", "ground6", "ground7", "ground9"};

std::string at(const LevelSpec& spec) {
    return std::string("level ").append(std::to_string(spec.level)).append(": ");
}

}  // namespace

Course::Course(const LevelSpec& spec, const LevelQuota& quota, const RampProfiles& profiles)
    : spec_(spec), quota_(quota), profiles_(profiles), rng_(spec.seed) {}

int Course::left(const std::string& sprite) const {
    auto it = quota_.scenery.find(sprite);
    return it == quota_.scenery.end() ? 0 : it->second;
}

int Course::take(const std::string& sprite, int n) {
    if (left(sprite) < n)
        throw std::runtime_error(at(spec_) + "out of " + sprite);
    quota_.scenery[sprite] -= n;
    return n;
}

int Course::target(int x) const {
    const int x0 = spec_.startX - 500, x1 = spec_.finishX - 700;
    double t = std::clamp(double(x - x0) / (x1 - x0), 0.0, 1.0);
    return static_cast<int>(std::lround(yStart_ + (spec_.finishY + 60 - yStart_) * t));
}

int Course::groundAt(int x) const {
    for (const Run& r : runs_)
        if (x >= r.xa && x <= r.xb)
            return r.y;
    return target(x);
}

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

void Course::addScenery(std::vector<ObjectDef>& layer, const std::string& sprite, int x, int y,
                        double angle, bool mirrored) {
    take(sprite);
    if (mirrored) {
        auto it = quota_.mirrored.find(sprite);
        if (it == quota_.mirrored.end() || it->second == 0)
            throw std::runtime_error(at(spec_) + "out of mirrored " + sprite);
        --it->second;
    }
    layer.push_back({0, sprite, x, y, angle, mirrored ? -1 : 1, 1});
}

// ---------------------------------------------------------------------------------------------
// Planning

void Course::planRails() {
    const int kinked = spec_.level == 4 ? 2 : 0;
    const int normal = spec_.rails - kinked;
    std::vector<int> v = splitByWeight(spec_.railVertices - 5 * kinked,
                                       std::vector<double>(normal, 1), std::vector<int>(normal, 5));
    for (int n : v)
        if (n > 44)
            throw std::runtime_error(at(spec_) + "a rail would need more than 44 vertices");
    railVertices_ = v;
    for (int k = 0; k < kinked; ++k)
        railVertices_.push_back(5);

    std::vector<double> weights(v.begin(), v.end());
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
    for (int k = 0; k < kinked; ++k)
        bitWeights[normal + k] = 0;
    railBits_ = splitByWeight(left("railBit"), bitWeights, std::vector<int>(spec_.rails, 0));
}

void Course::planFeatures() {
    const int kinked = spec_.level == 4 ? 2 : 0;
    const int normal = spec_.rails - kinked;
    int railPits =
        std::min((normal + 1) / 2, std::max(0, (spec_.emptyCrash - 4 * spec_.arrows) / 8));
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
    for (int r = 0; r < spec_.rails; ++r) {
        Feature f{r < railPits ? Kind::RailPit : Kind::RailRun, ""};
        f.rail = r;
        list.push_back(f);
    }
    for (int a = 0; a < spec_.arrows; ++a)
        list.push_back({Kind::ArrowPit, ""});
    // Kickers that end over a gap get more common as the levels go on.
    int kickerGaps = static_cast<int>(std::lround(kickers * (0.15 + 0.035 * spec_.level)));
    int budget = spec_.emptyCrash - 7 * spec_.arrows - 5 * railPits - 4 * kickerGaps;
    int pits = std::clamp(budget / 5, 1, 14);
    for (int p = 0; p < pits; ++p)
        list.push_back({Kind::Pit, ""});

    // Deterministic shuffle; the first features of a level stay gentle.
    for (size_t i = list.size(); i > 1; --i)
        std::swap(list[i - 1], list[rng_.range(0, int(i) - 1)]);
    std::stable_partition(
        list.begin(), list.begin() + std::min<size_t>(3, list.size()),
        [](const Feature& f) { return f.kind == Kind::Kicker || f.kind == Kind::RailRun; });
    int given = 0;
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
        const int corners = 80 * (f.dropCorners + f.stepCorners);
        switch (f.kind) {
            case Kind::Kicker:
                if (f.gap)
                    f.gap =
                        std::max(corners + 80, rng_.range(spec_.pitMin + 40, spec_.pitMax + 60));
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
    const int floor = std::min(yTop, y2) - depth;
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
    gaps_.push_back({xLip, x2, floor, yTop});
}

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

void Course::addRailArt(int rail, int xs, int yr, int pitFrom, int pitTo, int pitFloor) {
    const int tiles = railTiles_[rail];
    const int length = railLengths_[rail], xe = xs + length;
    const bool kinked = railVertices_[rail] == 5 && spec_.level == 4 && rail >= spec_.rails - 2;
    for (int k = 0; k < tiles; ++k)
        addScenery(rails_, "flatRail",
                   xs + int(std::lround(double(k) * (length - 44) / std::max(1, tiles - 1))),
                   yr - kRailArt);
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
        for (int k = 0; k < n; ++k)
            points.push_back({xs + int(std::lround(double(k) * length / (n - 1))), yr});
    }
    if (int(doc_.rails.size()) <= rail)
        doc_.rails.resize(rail + 1);
    doc_.rails[rail] = points;
    std::vector<Pt> starLine;
    for (int sx = xs + 60; sx < xe - 40; sx += 110)
        starLine.push_back({sx, yr + 30});
    if (!starLine.empty())
        railStarGroups_.push_back(starLine);
    if (!kinked)
        tokenSpots_.push_back({xe + 70, yr + 120});
}

void Course::layFeature(const Feature& f, int runBefore, int& x, int& y) {
    switch (f.kind) {
        case Kind::Kicker: {
            const RampProfile& p = profiles_.at(f.sym);
            addScenery(ground_, f.sym, x, y - 35);
            addProfile(f.sym, x, y - 35, false);
            kickers_.push_back({x, y, f.sym});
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
                addArc(xl - 20, top + kWheelRadius, 16, kJumpPower + 8, 0, 0, yl + kWheelRadius,
                       true);
                y = yl;
            } else {
                int y2 =
                    std::clamp(target(xl + f.gap + 300) + rng_.range(-30, 30), top - 260, top - 20);
                addArc(xl - 30, top + kWheelRadius, 18, kJumpPower + 8, 0, 0, y2 + kWheelRadius,
                       true);
                layPit(xl, top, y2, f.gap, rng_.range(150, 230), f.dropCorners, f.dropCorners,
                       f.stepCorners, x);
                y = y2;
            }
            return;
        }
        case Kind::Downhill: {
            const RampProfile& p = profiles_.at(f.sym);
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
            int y2 = y, depth = rng_.range(150, 230);
            if (f.kind == Kind::Pit)
                y2 = std::clamp(target(xLip + f.gap + 300) + rng_.range(-30, 30), y - 120, y + 20);
            if (f.kind == Kind::ArrowPit) {
                y2 = std::clamp(target(xLip + f.gap + 300), y - 200, y);
                if (f.dropCorners)
                    depth = 520;
            }
            runUps_.push_back(x - 160);
            if (f.kind == Kind::Pit)
                addArc(xLip - 60, yTop + kWheelRadius, 17, kJumpPower, 0, 0, y2 + kWheelRadius,
                       rng_.unit() < 0.5);
            if (f.kind == Kind::ArrowPit) {
                // Pick the softest throw that clears the gap from anywhere on the pad.
                const int padX = x - 110;
                int bestForce = 0, bestRot = 0;
                for (int rot = 330; rot >= 280 && !bestForce; rot -= 5)
                    for (int force = 100; force <= 500; force += 5) {
                        double px = std::cos(rot * kPi / 180) * force / 15,
                               py = std::sin(rot * kPi / 180) * force / 15;
                        bool ok = true;
                        for (int from : {padX - 70, padX + 10}) {
                            std::vector<FlightPoint> path =
                                fly({double(from), double(yTop + kWheelRadius), 0, 0, px, py},
                                    y2 + kWheelRadius);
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
                doc_.pickups.push_back({padX, yTop + 12, "arrow", double(bestRot), bestForce});
                double px = std::cos(bestRot * kPi / 180) * bestForce / 15,
                       py = std::sin(bestRot * kPi / 180) * bestForce / 15;
                addArc(padX - 30, yTop + kWheelRadius, 0, 0, px, py, y2 + kWheelRadius, true);
                if (f.dropCorners && depth >= 489)
                    addScenery(ground_, "ground8", xLip - 35, yTop - 80, 90);
            }
            layPit(xLip, yTop, y2, f.gap, depth, f.dropCorners, f.dropCorners, f.stepCorners, x);
            if (f.kind == Kind::RailPit) {
                const Gap& g = gaps_.back();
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

void Course::placePlatforms() {
    int count = spec_.grounds - spec_.filledGrounds - (spec_.level == 3 ? 1 : 0);
    std::vector<Pt> slots;  // x of the platform's left end, ground height
    for (const Run& r : runs_)
        if (r.hazards)
            for (int s = r.xa + 260; s + kStrip + 260 <= r.xb; s += 1100)
                slots.push_back({s, r.y});
    // Short levels also bridge narrow gaps with a platform above the near lip.
    // Short levels also bridge gaps: over the near lip of a narrow one, as a stepping stone in
    // the middle of a wide one.
    if (int(slots.size()) < count)
        for (const Gap& g : gaps_) {
            if (g.x2 - g.x1 < kStrip - 80)
                slots.push_back({g.x1 - 60, g.top - 45});
            else
                slots.push_back({(g.x1 + g.x2 - kStrip) / 2, g.top - 105});
        }
    std::sort(slots.begin(), slots.end(), [](const Pt& a, const Pt& b) { return a.x < b.x; });
    if (int(slots.size()) < count)
        throw std::runtime_error(at(spec_) + "too few runs for platforms");
    for (int k = 0; k < count; ++k) {
        const Pt s = slots[(2 * k + 1) * slots.size() / (2 * count)];
        const int y = s.y + 115;
        addScenery(ground_, "ground8", s.x, y - 35);
        platforms_.push_back({{s.x, y}, {s.x + kStrip, y}});
        platformTokens_.push_back({s.x + kStrip / 2, y + 32});
    }
}

void Course::placeStrips() {
    std::vector<Run> merged;
    std::vector<Run> sorted = runs_;
    std::sort(sorted.begin(), sorted.end(), [](const Run& a, const Run& b) { return a.xa < b.xa; });
    for (const Run& r : sorted) {
        if (!merged.empty() && merged.back().xb == r.xa && merged.back().y == r.y)
            merged.back().xb = r.xb;
        else
            merged.push_back(r);
    }
    // A run shorter than a strip lets it stick out only where the ground beside it is at least
    // as high (the ramp or corner art drawn later covers it); over a drop it gets no strip.
    auto groundAbove = [&](int from, int to, int y) {
        for (int x = from; x <= to; x += 4) {
            int best = std::numeric_limits<int>::min();
            for (size_t k = 1; k < profile_.size(); ++k) {
                const Pt a = profile_[k - 1], b = profile_[k];
                if (a.x == b.x || x < a.x || x > b.x)
                    continue;
                best = std::max(best, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x));
            }
            if (best < y)
                return false;
        }
        return true;
    };
    const int budget = left("ground8");
    std::vector<int> n, startAt;
    int need = 0;
    for (const Run& r : merged) {
        const int len = r.xb - r.xa, d = kStrip - len;
        int count = (len + kStrip - 1) / kStrip, at = r.xa;
        if (len < 60) {
            count = 0;  // a sliver between two walls
        } else if (len < kStrip) {
            if (groundAbove(r.xb + 1, r.xb + d, r.y))
                at = r.xa;
            else if (groundAbove(r.xa - d, r.xa - 1, r.y))
                at = r.xb - kStrip;
            else if (groundAbove(r.xa - d / 2, r.xa - 1, r.y) &&
                     groundAbove(r.xb + 1, r.xb + d - d / 2, r.y))
                at = r.xa - d / 2;
            else
                count = 0;
        }
        n.push_back(count);
        startAt.push_back(at);
        need += count;
    }
    if (need > budget)
        throw std::runtime_error(at(spec_) + "flat ground needs " + std::to_string(need) +
                                 " strips, " + std::to_string(budget) + " left");
    // Spare strips overlap on the longest runs.
    for (int extra = budget - need; extra > 0; --extra) {
        size_t best = 0;
        double bestGap = -1;
        for (size_t i = 0; i < merged.size(); ++i) {
            if (merged[i].xb - merged[i].xa < kStrip)
                continue;
            double gap = double(merged[i].xb - merged[i].xa) / n[i];
            if (gap > bestGap)
                bestGap = gap, best = i;
        }
        ++n[best];
    }
    for (size_t i = 0; i < merged.size(); ++i) {
        const Run& r = merged[i];
        const int len = r.xb - r.xa;
        for (int k = 0; k < n[i]; ++k) {
            int sx = len < kStrip || n[i] == 1
                         ? startAt[i]
                         : r.xa + int(std::lround(double(k) * (len - kStrip) / (n[i] - 1)));
            addScenery(strips_, "ground8", sx, r.y - 35);
        }
    }
}

namespace {

struct Size {
    double w, h;
};
Size dangerSize(const std::string& type) {
    if (type == "bin")
        return {38, 52};
    if (type == "cone")
        return {34, 44};
    if (type == "sign1")
        return {48, 70};
    if (type == "hut1")
        return {120, 96};
    if (type == "hut2")
        return {130, 100};
    if (type == "light")
        return {40, 160};
    return {51, 51};
}

DangerDef makeDanger(int x, int y, const std::string& type, double rotation) {
    Size s = dangerSize(type);
    double r = rotation * kPi / 180;
    double aw = std::fabs(s.w * std::cos(r)) + std::fabs(s.h * std::sin(r)) + 1;
    double ah = std::fabs(s.w * std::sin(r)) + std::fabs(s.h * std::cos(r)) + 1;
    return {x,       y, type, s.w, s.h, std::round(aw * 1000) / 1000, std::round(ah * 1000) / 1000,
            rotation};
}

}  // namespace

void Course::placeHazards() {
    // Emptycrash spots line the gap floors.
    std::vector<double> widths;
    for (const Gap& g : gaps_)
        widths.push_back(g.x2 - g.x1);
    const int gaps = int(gaps_.size());
    std::vector<int> perGap = splitByWeight(
        spec_.emptyCrash, widths, std::vector<int>(gaps, spec_.emptyCrash >= gaps ? 1 : 0));
    for (int i = 0; i < gaps; ++i) {
        const Gap& g = gaps_[i];
        for (int k = 0; k < perGap[i]; ++k) {
            int px = perGap[i] == 1
                         ? (g.x1 + g.x2) / 2
                         : g.x1 + 14 +
                               int(std::lround(double(k) * (g.x2 - g.x1 - 28) / (perGap[i] - 1)));
            double rotation = (i % 3 == 2 && k == 0) ? 345.082 : 0;
            doc_.dangers.push_back(makeDanger(px, g.floor + 15, "emptycrash", rotation));
        }
    }

    std::vector<std::string> big, small;
    for (const char* type : {"bin", "cone", "sign1", "hut1", "hut2", "light"}) {
        auto it = quota_.dangerSkins.find(type);
        if (it == quota_.dangerSkins.end())
            continue;
        const bool tall = std::string(type) == "hut1" || std::string(type) == "hut2" ||
                          std::string(type) == "light";
        (tall ? big : small).insert((tall ? big : small).end(), it->second, type);
    }
    std::vector<std::string> rollers, birds(spec_.birds, "bird");
    rollers.insert(rollers.end(), spec_.clowns, "clown");
    rollers.insert(rollers.end(), spec_.rollers, "roller");
    auto shuffle = [&](std::vector<std::string>& v) {
        for (size_t i = v.size(); i > 1; --i)
            std::swap(v[i - 1], v[rng_.range(0, int(i) - 1)]);
    };
    shuffle(small);
    shuffle(big);
    shuffle(rollers);

    // Picks up to count unused spots spread evenly over a list.
    // The first stretch after the start stays free of hazards.
    const int calmStart = spec_.startX + 1500;
    auto pick = [calmStart](std::vector<Pt>& spots, std::vector<bool>& used, size_t count) {
        std::vector<Pt> out;
        std::vector<size_t> free;
        for (size_t i = 0; i < spots.size(); ++i)
            if (!used[i] && spots[i].x > calmStart)
                free.push_back(i);
        count = std::min(count, free.size());
        for (size_t k = 0; k < count; ++k) {
            size_t i = free[(2 * k + 1) * free.size() / (2 * count)];
            used[i] = true;
            out.push_back(spots[i]);
        }
        return out;
    };
    std::vector<bool> runUsed(hazardRunSpots_.size()), railUsed(railRunSpots_.size()),
        lipUsed(lipSpots_.size());
    auto danger = [&](const Pt& s, const std::string& type) {
        doc_.dangers.push_back(makeDanger(s.x, s.y, type, 0));
        hazardXs_.push_back(s.x);
    };
    auto groundCar = [&](const Pt& s, const std::string& type) {
        doc_.cars.push_back({0, type, s.x + 250, s.y, 0, s.x - 150, s.y});
        hazardXs_.push_back(s.x);
    };

    // Tall hazards want a stretch of their own.
    std::vector<Pt> spots = pick(hazardRunSpots_, runUsed, big.size());
    size_t next = 0;
    for (; next < spots.size(); ++next)
        danger(spots[next], big[next]);
    big.erase(big.begin(), big.begin() + next);

    // Rollers and clowns: stretches, then climbing the ground6 downhills, then under flat rails.
    spots = pick(hazardRunSpots_, runUsed, rollers.size() / 2 + 1);
    for (const Pt& s : spots)
        if (!rollers.empty())
            groundCar(s, rollers.back()), rollers.pop_back();
    for (const Ramp& d : downhills_) {
        if (rollers.empty())
            break;
        if (d.sym != "ground6")
            continue;
        const RampProfile& p = profiles_.at(d.sym);
        doc_.cars.push_back({0, rollers.back(), d.x + p.width - 40, d.y - p.rise() + 10, 14.728,
                             d.x + 60, d.y - 16});
        hazardXs_.push_back(d.x + p.width / 2);
        rollers.pop_back();
    }
    for (auto* list : {&hazardRunSpots_, &railRunSpots_}) {
        auto& used = list == &hazardRunSpots_ ? runUsed : railUsed;
        for (const Pt& s : pick(*list, used, rollers.size()))
            groundCar(s, rollers.back()), rollers.pop_back();
    }

    // Birds fly high over the gaps (a plain jump passes below them), else over the flat.
    std::vector<Pt> gapTops;
    for (const Gap& g : gaps_)
        gapTops.push_back({(g.x1 + g.x2) / 2, g.top});
    std::vector<bool> gapUsed(gapTops.size());
    for (const Pt& s : pick(gapTops, gapUsed, birds.size())) {
        doc_.cars.push_back({0, "bird", s.x + 260, s.y + 250, 0, s.x - 260, s.y + 235});
        birds.pop_back();
    }
    for (const Pt& s : pick(hazardRunSpots_, runUsed, birds.size())) {
        doc_.cars.push_back({0, "bird", s.x + 320, s.y + 135, 0, s.x - 260, s.y + 100});
        hazardXs_.push_back(s.x);
        birds.pop_back();
    }

    // Small fixed hazards: stretches, under flat rails, on kicker lips; tall ones left over too.
    small.insert(small.end(), big.begin(), big.end());
    for (const Pt& s : pick(hazardRunSpots_, runUsed, small.size()))
        danger(s, small.back()), small.pop_back();
    for (const Pt& s : pick(railRunSpots_, railUsed, small.size())) {
        // Only what a grinding rider clears stands under a rail.
        auto it = std::find_if(small.begin(), small.end(), [](const std::string& t) {
            return t == "bin" || t == "cone" || t == "sign1";
        });
        if (it == small.end())
            break;
        danger(s, *it);
        small.erase(it);
    }
    for (const Pt& s : pick(lipSpots_, lipUsed, small.size())) {
        auto it = std::find_if(small.begin(), small.end(), [](const std::string& t) {
            return t == "bin" || t == "cone" || t == "sign1";
        });
        if (it == small.end())
            break;
        danger(s, *it);
        small.erase(it);
    }
    // Whatever is left stands on a gap floor.
    for (size_t i = 0; !small.empty(); ++i) {
        const Gap& g = gaps_[(i * 5 + 2) % gaps_.size()];
        doc_.dangers.push_back(
            makeDanger((g.x1 + g.x2) / 2 + int(i / gaps_.size()) * 30, g.floor, small.back(), 0));
        small.pop_back();
    }
    if (!rollers.empty() || !birds.empty())
        throw std::runtime_error(at(spec_) + "no room for every car");
}

void Course::placePickups() {
    // Tokens: platforms, high points of throws and jumps, rail ends.
    std::vector<Pt> tokens = platformTokens_;
    for (const ArcPath& a : arcs_)
        if (a.token)
            tokens.push_back({a.apex.x, a.apex.y + 45});
    for (const Pt& t : tokenSpots_)
        tokens.push_back(t);
    std::sort(tokens.begin(), tokens.end(), [](const Pt& a, const Pt& b) { return a.x < b.x; });
    const int nTokens = spec_.tokens;
    if (int(tokens.size()) < nTokens)
        throw std::runtime_error(at(spec_) + "too few token places");
    std::vector<Pt> chosenTokens;
    // Every platform keeps its token; the rest spread over the level.
    for (const Pt& t : platformTokens_)
        if (int(chosenTokens.size()) < nTokens)
            chosenTokens.push_back(t);
    std::vector<Pt> others;
    for (const Pt& t : tokens)
        if (std::find_if(platformTokens_.begin(), platformTokens_.end(), [&](const Pt& p) {
                return p.x == t.x && p.y == t.y;
            }) == platformTokens_.end())
            others.push_back(t);
    const int rest = nTokens - int(chosenTokens.size());
    for (int k = 0; k < rest; ++k)
        chosenTokens.push_back(others[(2 * k + 1) * others.size() / (2 * rest)]);
    for (const Pt& t : chosenTokens)
        doc_.pickups.push_back({t.x, t.y, "collectable", 0, 0});

    // Stars trace whole jump arcs and rails: groups are filled one by one, spread over the level;
    // short hop arcs on the flat runs come in when more stars are due than arcs and rails hold.
    std::vector<std::vector<Pt>> groups;
    for (const ArcPath& a : arcs_)
        if (!a.points.empty())
            groups.push_back(a.points);
    for (const auto& rail : railStarGroups_)
        groups.push_back(rail);
    for (const Run& r : runs_)
        if (r.hazards && r.xb - r.xa > 700)
            for (int s = r.xa + 300; s + 200 < r.xb - 250; s += 500)
                groups.push_back({{s, r.y + 70}, {s + 60, r.y + 100}, {s + 120, r.y + 70}});
    std::sort(groups.begin(), groups.end(),
              [](const auto& a, const auto& b) { return a.front().x < b.front().x; });
    int total = 0;
    for (const auto& g : groups)
        total += int(g.size());
    const int nStars = spec_.stars;
    if (total < nStars)
        throw std::runtime_error(at(spec_) + "too few star places");
    // Take every group when they are needed, else an even choice of whole groups.
    std::vector<bool> chosen(groups.size(), false);
    int placed = 0;
    for (int stride = 2; stride >= 1 && placed < nStars; --stride)
        for (size_t i = (stride == 2 ? 0 : 1); i < groups.size() && placed < nStars; i += stride) {
            if (chosen[i])
                continue;
            chosen[i] = true;
            const auto& g = groups[i];
            const int take = std::min<int>(int(g.size()), nStars - placed);
            for (int k = 0; k < take; ++k) {
                const Pt& p = g[take == int(g.size()) ? k : (2 * k + 1) * g.size() / (2 * take)];
                doc_.pickups.push_back({p.x, p.y, "star", 0, 0});
            }
            placed += take;
        }
}

void Course::placeZonesAndCheckpoints() {
    const int slow = spec_.slowSpeeds, fast = spec_.speeds - spec_.slowSpeeds;
    std::vector<int> ups = runUps_;
    std::sort(ups.begin(), ups.end());
    for (int k = 0; k < fast; ++k) {
        int x;
        if (!ups.empty()) {
            x = ups[(2 * k + 1) * ups.size() / (2 * fast) % ups.size()] - 110 * int(k / ups.size());
        } else {
            x = spec_.startX + 800 + k * 400;
        }
        doc_.speeds.push_back({x, groundAt(x) + 25, 51, false});
    }
    std::vector<Pt> calm, any;
    for (const Run& r : runs_)
        for (int s = r.xa + 120; s < r.xb - 120; s += 200) {
            any.push_back({s, r.y});
            if (std::none_of(hazardXs_.begin(), hazardXs_.end(),
                             [&](int h) { return std::abs(h - s) < 150; }))
                calm.push_back({s, r.y});
        }
    if (int(calm.size()) < slow)
        calm = any;
    if (int(calm.size()) < slow)
        throw std::runtime_error(at(spec_) + "too few places for slow zones");
    for (int k = 0; k < slow; ++k) {
        const Pt s = calm[(2 * k + 1) * calm.size() / (2 * slow)];
        doc_.speeds.push_back({s.x, s.y + 25, 51, true});
    }

    for (int k = 1; k <= spec_.checkpoints; ++k) {
        const int want =
            spec_.startX + k * (spec_.finishX - spec_.startX) / (spec_.checkpoints + 1);
        const Run* best = nullptr;
        for (const Run& r : runs_)
            if (!best ||
                std::abs((r.xa + r.xb) / 2 - want) < std::abs((best->xa + best->xb) / 2 - want))
                best = &r;
        doc_.checkPoints.push_back({(best->xa + best->xb) / 2 + 40, best->y, "checkpoint"});
    }
    doc_.checkPoints.push_back({spec_.finishX, spec_.finishY, "finish"});
}

void Course::placeDecor() {
    auto freeSpot = [&](int width, bool behind) -> Pt {
        for (int attempt = 0; attempt < 400; ++attempt) {
            const Run& r = runs_[rng_.range(0, int(runs_.size()) - 1)];
            if (r.xb - r.xa < width + 60)
                continue;
            int x = rng_.range(r.xa + 20, r.xb - width - 20);
            bool clear = std::none_of(hazardXs_.begin(), hazardXs_.end(),
                                      [&](int h) { return x < h + 120 && x + width > h - 120; });
            if (clear || !behind)
                return {x, r.y};
        }
        const Run& r = runs_.front();
        return {r.xa + 40, r.y};
    };
    bool leaning = false;
    for (const char* tree : {"treebase", "tree", "tree1", "tree2", "tree3"}) {
        const int width = tree == std::string("tree1")   ? 170
                          : tree == std::string("tree2") ? 101
                                                         : 65;
        while (left(tree) > 0) {
            Pt p = freeSpot(width, true);
            double angle = 0;
            if (tree == std::string("tree1") && !leaning && !leanSpots_.empty()) {
                // One tree leans out over the edge of a drop.
                p = leanSpots_[leanSpots_.size() / 2];
                p.y += 6;
                angle = 38.192;
                leaning = true;
            }
            addScenery(back_, tree, p.x, p.y - 6, angle);
        }
    }
    for (const char* gum : {"gum1", "gum2", "gum4"})
        while (left(gum) > 0) {
            Pt p = freeSpot(50, false);
            addScenery(front_, gum, p.x, p.y - 3);
        }
    // Oil lies on the straight part of a ramp, tilted with it, or flat on the ground.
    std::vector<std::pair<Pt, double>> slopes;  // a point on the surface, display angle
    auto straightPart = [&](const Ramp& r, bool mirrored) {
        const RampProfile& p = profiles_.at(r.sym);
        const Pt a = p.top[p.top.size() - 2], b = p.top.back();
        if (r.sym == "ground1" || r.sym == "ground3")
            return;
        const int ax = r.x, ay = mirrored ? r.y - p.rise() - 35 : r.y - 35;
        double t = 0.25 + 0.4 * rng_.unit();
        double px = a.x + t * (b.x - a.x), py = a.y + t * (b.y - a.y);
        if (mirrored)
            px = p.width - px;
        double deg = std::atan2(double(a.y - b.y), double(b.x - a.x)) * 180 / kPi;
        // Puddles tilt at most 21.715 degrees down and 34.5 degrees up.
        if ((mirrored && deg > 21.715) || (!mirrored && deg > 34.5))
            return;
        slopes.push_back({{ax + int(px) - (mirrored ? 0 : 10), ay + p.height - int(py) - 4},
                          mirrored ? deg : 360 - deg});
    };
    for (const Ramp& r : kickers_)
        straightPart(r, false);
    for (const Ramp& r : downhills_)
        straightPart(r, true);
    size_t nextSlope = 0;
    for (const char* oil : {"oil1", "oil2", "oil3", "oil4"})
        while (left(oil) > 0) {
            if (nextSlope < slopes.size() && rng_.unit() < 0.5) {
                auto [p, angle] = slopes[nextSlope++];
                if (angle > 180)
                    angle = std::max(angle, 325.5);
                angle = std::round(angle * 1000) / 1000;
                addScenery(front_, oil, p.x, p.y, angle);
            } else {
                Pt p = freeSpot(90, false);
                addScenery(front_, oil, p.x, p.y - 4);
            }
        }
}

void Course::finishGrounds() {
    const int filled = spec_.filledGrounds;
    int platformVertices = 0;
    for (const auto& p : platforms_)
        platformVertices += int(p.size());
    const int single = spec_.level == 3 ? 1 : 0;
    const int mainTarget = spec_.groundVertices - (filled - 1) - platformVertices - single;
    if (int(profile_.size()) > mainTarget)
        throw std::runtime_error(at(spec_) + "the ground needs " + std::to_string(profile_.size()) +
                                 " vertices, only " + std::to_string(mainTarget) + " allowed");
    // Pad with points on the longest flat stretches (they change nothing for the rider).
    while (int(profile_.size()) < mainTarget) {
        size_t best = 0;
        int bestLen = 0;
        for (size_t i = 0; i + 1 < profile_.size(); ++i)
            if (profile_[i].y == profile_[i + 1].y && profile_[i + 1].x - profile_[i].x > bestLen) {
                bestLen = profile_[i + 1].x - profile_[i].x;
                best = i;
            }
        if (bestLen < 2)
            throw std::runtime_error(at(spec_) + "no room to pad the ground");
        profile_.insert(profile_.begin() + best + 1,
                        {(profile_[best].x + profile_[best + 1].x) / 2, profile_[best].y});
    }
    // Split into the filled grounds at gap floors (or flat points) near equal vertex shares.
    // A cut shares one vertex between two grounds; it must start a level stretch.
    auto isFlatInterior = [&](size_t i) {
        return i > 0 && i + 1 < profile_.size() && profile_[i + 1].y == profile_[i].y &&
               profile_[i + 1].x > profile_[i].x;
    };
    std::vector<size_t> cuts;
    const size_t n = profile_.size();
    for (int k = 1; k < filled; ++k) {
        const size_t want = k * n / filled;
        size_t best = 0;
        long bestScore = 1L << 40;
        for (size_t i = 1; i + 1 < n; ++i) {
            if (!isFlatInterior(i))
                continue;
            if (!cuts.empty() && i <= cuts.back() + 1)
                continue;
            bool floorMid = std::any_of(floorMids_.begin(), floorMids_.end(), [&](const Pt& m) {
                return m.x == profile_[i].x && m.y == profile_[i].y;
            });
            long score = std::labs(long(i) - long(want)) - (floorMid ? long(n / (3 * filled)) : 0);
            if (score < bestScore)
                bestScore = score, best = i;
        }
        if (!best)
            throw std::runtime_error(at(spec_) + "cannot split the ground");
        cuts.push_back(best);
    }
    size_t from = 0;
    cuts.push_back(n - 1);
    for (size_t cut : cuts) {
        GroundDef g;
        g.filled = true;
        g.points.assign(profile_.begin() + from, profile_.begin() + cut + 1);
        doc_.grounds.push_back(g);
        from = cut;
    }
    for (const auto& p : platforms_)
        doc_.grounds.push_back({false, p});
    if (single)
        doc_.grounds.push_back({false, {{spec_.startX + 200, yStart_ - 260}}});
    for (const GroundDef& g : doc_.grounds)
        if (g.points.size() > 218)
            throw std::runtime_error(at(spec_) + "a ground has more than 218 vertices");
}

int Course::slackFor(std::vector<int>& mins) const {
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
        mins[i] = std::max({besideFlat ? 0 : std::min(kMinRun, before + after), before, after,
                            before + after - 150});
    }
    mins[0] = std::max(0, mins[0] - kLead);
    int widths = 0;
    for (const Feature& f : features_)
        widths += widthOf(f);
    return xEnd - (x0 + kLead) - widths - std::accumulate(mins.begin(), mins.end(), 0);
}

LevelDoc Course::build() {
    yStart_ = spec_.startY - 40;
    planFeatures();
    doc_.start = {spec_.startX, spec_.startY};

    const int x0 = spec_.startX - 500, xEnd = spec_.finishX - 700;
    std::vector<int> mins;
    int slack = slackFor(mins);
    if (slack < 0)
        throw std::runtime_error(at(spec_) + "features overrun the level by " +
                                 std::to_string(-slack));
    // Spare length becomes flat stretches that each carry one hazard.
    const int hazards = spec_.artDangers + spec_.birds + spec_.clowns + spec_.rollers;
    const int stretches = std::min(hazards, slack / (kHazardRun + 100));
    for (int k = 0; k < stretches; ++k) {
        const size_t at = 1 + (2 * k + 1) * (features_.size() - 1) / (2 * stretches) + k;
        features_.insert(features_.begin() + std::min(at, features_.size()), {Kind::HazardRun, ""});
    }
    slack = slackFor(mins);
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
    if (x != xEnd)
        throw std::runtime_error(at(spec_) + "layout does not end where planned");
    // Down (or up) to the finish line's ground.
    addPoint(xEnd, y);
    addPoint(xEnd, spec_.finishY);
    runs_.push_back({xEnd, spec_.largestGroundX, spec_.finishY, false});
    addPoint(spec_.largestGroundX, spec_.finishY);

    placePlatforms();
    placeHazards();
    placeStrips();
    placePickups();
    placeZonesAndCheckpoints();
    placeDecor();
    finishGrounds();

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

    for (const auto& [sprite, count] : quota_.scenery)
        if (count != 0)
            throw std::runtime_error(at(spec_) + std::to_string(count) + " " + sprite +
                                     " left unplaced");
    return doc_;
}

}  // namespace levelgen

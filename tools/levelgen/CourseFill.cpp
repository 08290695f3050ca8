#include "tools/levelgen/Course.h"
#include "tools/levelgen/CourseConstants.h"
#include "tools/levelgen/RestartSpot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numeric>
#include <optional>
#include <stdexcept>

// The course builder's second half: platforms, ground strips, hazards, pickups, zones,
// checkpoints, decoration, and the split of the main ground into its polygons.

namespace levelgen {

using namespace course;

void Course::placePlatforms() {
    int count = spec_.grounds - spec_.filledGrounds - (spec_.level == 3 ? 1 : 0);
    std::vector<Pt> slots;  // x of the platform's left end, ground height
    // A platform lies wholly ahead of the start: one over the spawn point hangs just above the
    // rider's head, and its token would be behind the start.
    auto offer = [&](Pt slot) {
        if (slot.x >= spec_.startX + kTokenAfterStart)
            slots.push_back(slot);
    };
    for (const Run& r : runs_)
        if (r.hazards)
            for (int s = r.xa + 260; s + kStrip + 260 <= r.xb; s += 1100)
                offer({s, r.y});
    // Short levels also bridge gaps: over the near lip of a narrow one, as a stepping stone in
    // the middle of a wide one.
    if (int(slots.size()) < count)
        for (const Gap& g : gaps_) {
            if (g.x2 - g.x1 < kStrip - 80)
                offer({g.x1 - 60, g.top - 45});
            else
                offer({(g.x1 + g.x2 - kStrip) / 2, g.top - 105});
        }
    std::sort(slots.begin(), slots.end(), [](const Pt& a, const Pt& b) { return a.x < b.x; });
    if (int(slots.size()) < count)
        throw std::runtime_error(at(spec_) + "too few runs for platforms");
    // A platform under a rail is reached only along the ground beneath the rail and the rails
    // it runs on from (a jump there lands on the rail), so a hazard on that ground shuts it off
    // and its slot gives way to the nearest free one.
    auto shutOff = [&](const Pt& slot) {
        const int middle = slot.x + kStrip / 2, top = slot.y + 115;
        int from = middle;
        for (bool grew = true; grew;) {
            grew = false;
            for (const auto& rail : doc_.rails)
                if (!rail.empty() && rail.front().x < from && from <= rail.back().x &&
                    rail.front().y > top) {
                    from = rail.front().x;
                    grew = true;
                }
        }
        return std::any_of(hazardXs_.begin(), hazardXs_.end(),
                           [&](int h) { return from < h && h < middle; });
    };
    std::vector<bool> taken(slots.size(), false);
    for (int k = 0; k < count; ++k) {
        const int even = int((2 * k + 1) * slots.size() / (2 * count));
        int pick = -1;
        for (int d = 0; pick < 0 && d < int(slots.size()); ++d)
            for (int i : {even + d, even - d})
                if (pick < 0 && i >= 0 && i < int(slots.size()) && !taken[i] && !shutOff(slots[i]))
                    pick = i;
        if (pick < 0)
            throw std::runtime_error(at(spec_) + "too few platform places that a rider can reach");
        taken[pick] = true;
        const Pt s = slots[pick];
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

LevelDocument::Danger makeDanger(int x, int y, const std::string& type, double rotation) {
    Size s = dangerSize(type);
    double r = rotation * kPi / 180;
    double aw = std::fabs(s.w * std::cos(r)) + std::fabs(s.h * std::sin(r)) + 1;
    double ah = std::fabs(s.w * std::sin(r)) + std::fabs(s.h * std::cos(r)) + 1;
    return {double(x),
            double(y),
            type,
            s.w,
            s.h,
            std::round(aw * 1000) / 1000,
            std::round(ah * 1000) / 1000,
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
        doc_.cars.push_back(
            {0, type, double(s.x + 250), double(s.y), 0, double(s.x - 150), double(s.y)});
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
        doc_.cars.push_back({0, rollers.back(), double(d.x + p.width - 40),
                             double(d.y - p.rise() + 10), 14.728, double(d.x + 60),
                             double(d.y - 16)});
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
        doc_.cars.push_back({0, "bird", double(s.x + 260), double(s.y + 250), 0, double(s.x - 260),
                             double(s.y + 235)});
        birds.pop_back();
    }
    for (const Pt& s : pick(hazardRunSpots_, runUsed, birds.size())) {
        doc_.cars.push_back({0, "bird", double(s.x + 320), double(s.y + 135), 0, double(s.x - 260),
                             double(s.y + 100)});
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
    // Tokens: platforms, high points of throws and jumps, rail ends. The course begins before
    // the start, but a token behind the start is hidden when the ride begins (the game shows
    // only pickups ahead of the spawn point), so places there are left out.
    std::vector<Pt> tokens;
    auto offer = [&](Pt t) {
        if (t.x >= spec_.startX + kTokenAfterStart)
            tokens.push_back(t);
    };
    for (const Pt& t : platformTokens_)
        offer(t);
    for (const ArcPath& a : arcs_)
        if (a.token)
            offer({a.apex.x, a.apex.y + 45});
    for (const Pt& t : tokenSpots_)
        offer(t);
    std::sort(tokens.begin(), tokens.end(), [](const Pt& a, const Pt& b) { return a.x < b.x; });
    const int nTokens = spec_.tokens;
    if (int(tokens.size()) < nTokens)
        throw std::runtime_error(at(spec_) + "too few token places");
    std::vector<Pt> chosenTokens;
    // Every platform keeps its token; the rest spread over the level.
    for (const Pt& t : platformTokens_)
        if (int(chosenTokens.size()) < nTokens && t.x >= spec_.startX + kTokenAfterStart)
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
        doc_.pickups.push_back({double(t.x), double(t.y), "collectable", 0, 0});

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
                doc_.pickups.push_back({double(p.x), double(p.y), "star", 0, 0});
            }
            placed += take;
        }
}

void Course::placeZones() {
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
        doc_.speeds.push_back({double(x), double(groundAt(x) + 25), 51, false});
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
        doc_.speeds.push_back({double(s.x), double(s.y + 25), 51, true});
    }
}

void Course::placeCheckpoints() {
    // Each checkpoint goes to the fair restart place on a run nearest to an even split of the
    // level, in order along it.
    int after = spec_.startX;
    for (int k = 1; k <= spec_.checkpoints; ++k) {
        const int want =
            spec_.startX + k * (spec_.finishX - spec_.startX) / (spec_.checkpoints + 1);
        std::optional<Pt> spot;
        for (const Run& r : runs_)
            for (int x = r.xa; x <= r.xb; x += 10)
                if (x > after && x < spec_.finishX &&
                    (!spot || std::abs(x - want) < std::abs(spot->x - want)) &&
                    unfairRestart(doc_, profile_, {x, r.y}).empty())
                    spot = Pt{x, r.y};
        if (!spot)
            throw std::runtime_error(at(spec_) + "no fair restart place for checkpoint " +
                                     std::to_string(k));
        doc_.checkPoints.push_back({spot->x, spot->y, "checkpoint"});
        after = spot->x + kMinCheckpointGap;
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
        LevelDocument::Ground g;
        g.filled = true;
        g.points.assign(profile_.begin() + from, profile_.begin() + cut + 1);
        doc_.grounds.push_back(g);
        from = cut;
    }
    for (const auto& p : platforms_)
        doc_.grounds.push_back({false, p});
    if (single)
        doc_.grounds.push_back({false, {{spec_.startX + 200, yStart_ - 260}}});
    for (const LevelDocument::Ground& g : doc_.grounds)
        if (g.points.size() > 218)
            throw std::runtime_error(at(spec_) + "a ground has more than 218 vertices");
}

}  // namespace levelgen

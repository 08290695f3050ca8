/*
 * Shares catalogue totals among the levels. splitByWeight does largest-remainder apportionment on
 * top of per-level minimums. allocateQuotas uses it to build one column of per-level counts for
 * each scenery sprite, then moves single sprites from level to level until every level matches its
 * object count. The mirrored counts are then split in proportion to the settled counts, and danger
 * skins are split the same way and balanced against each level's art danger count.
 */
#include "tools/levelgen/Quotas.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace levelgen {

// Every index starts at its minimum. The rest is shared by positive weight, with each index taking
// the whole part of its share, and leftover units go one at a time in order of largest fraction.
// Example: total 10, weights {1,1,1}, mins {1,1,1}: rest 7 and shares of 2.33 give {3,3,3}; the
// tie leaves index 0 first, so the result is {4,3,3}.
std::vector<int> splitByWeight(int total, const std::vector<double>& weights,
                               const std::vector<int>& mins) {
    const size_t n = weights.size();
    std::vector<int> out(mins);
    int rest = total - std::accumulate(mins.begin(), mins.end(), 0);
    if (rest < 0)
        throw std::runtime_error("splitByWeight: minimums exceed the total");
    double sum = 0;
    for (size_t i = 0; i < n; ++i)
        if (weights[i] > 0)
            sum += weights[i];
    if (sum <= 0)
        throw std::runtime_error("splitByWeight: no positive weight");
    std::vector<double> frac(n, 0);
    int given = 0;
    for (size_t i = 0; i < n; ++i) {
        if (weights[i] <= 0)
            continue;
        double share = rest * weights[i] / sum;
        int whole = static_cast<int>(share);
        out[i] += whole;
        given += whole;
        frac[i] = share - whole;
    }
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return frac[a] > frac[b]; });
    // Walks the fraction order, wrapping round and skipping non-positive weights. The sum check
    // above ensures some index can always take a unit.
    for (size_t k = 0; given < rest; k = (k + 1) % n) {
        if (weights[order[k]] <= 0)
            continue;
        ++out[order[k]];
        ++given;
    }
    return out;
}

namespace {

// Tests bit number level of the mask, so level 1 is bit 1, not bit 0.
bool allowed(const SpriteTotal& s, int level) {
    return (s.where >> level) & 1u;
}

double length(const LevelSpec& spec) {
    return spec.largestGroundX - spec.startX;
}

// How a sprite's share follows the level: rail parts follow rail vertices, the rest length.
double weightOf(const std::string& sprite, const LevelSpec& spec) {
    if (sprite == "flatRail" || sprite == "railBit")
        return spec.railVertices;
    // Ramps and corners bend the ground, so they follow the ground's vertex budget.
    if (sprite.rfind("ground", 0) == 0 && sprite != "ground8")
        return spec.groundVertices;
    if (sprite.rfind("corner", 0) == 0)
        return spec.groundVertices;
    // Every other sprite, ground8 included, is weighted by the course length from startX to
    // largestGroundX.
    return length(spec);
}

}  // namespace

std::vector<LevelQuota> allocateQuotas() {
    const auto& table = levelTable();
    const auto& totals = sceneryTotals();
    std::vector<LevelQuota> quotas(kLevelCount);

    // Every rail has end posts except the two short kinked rails of level 4.
    for (int i = 0; i < kLevelCount; ++i)
        quotas[i].railsWithEnds = table[i].rails - (table[i].level == 4 ? 2 : 0);

    // counts[s][i]
    std::vector<std::vector<int>> counts;
    for (const SpriteTotal& s : totals) {
        std::vector<int> column(kLevelCount, 0);
        // Rail posts are not split from the catalogue total. railStart gives one per allowed
        // level; flatRailStart gives two per rail with ends, less one where the levels mask has
        // the level's bit. Example: 3 rails with ends and the bit set give 5.
        if (s.sprite == "railStart") {
            for (int i = 0; i < kLevelCount; ++i)
                column[i] = allowed(s, i + 1) ? 1 : 0;
        } else if (s.sprite == "flatRailStart") {
            // One post at each end; a level with a railStart uses it for one left end.
            for (int i = 0; i < kLevelCount; ++i)
                column[i] = 2 * quotas[i].railsWithEnds -
                            ((levels({{1, 1}, {3, 3}, {7, 15}}) >> (i + 1)) & 1u);
        } else {
            std::vector<double> weights(kLevelCount, 0);
            std::vector<int> mins(kLevelCount, 0);
            for (int i = 0; i < kLevelCount; ++i)
                if (allowed(s, i + 1)) {
                    weights[i] = weightOf(s.sprite, table[i]);
                    mins[i] = 1;
                }
            // Each allowed level is guaranteed one; levels outside the mask get weight and minimum
            // zero and stay at zero.
            column = splitByWeight(s.total, weights, mins);
        }
        counts.push_back(column);
    }

    // Balance each level to its object count by moving the most flexible sprites between levels.
    const std::vector<std::string> movable = {"flatRail", "ground8",  "tree",
                                              "tree1",    "treebase", "railBit"};
    // Finds a sprite's column in counts, which is parallel to totals; an unlisted name throws.
    auto indexOf = [&](const std::string& name) {
        for (size_t s = 0; s < totals.size(); ++s)
            if (totals[s].sprite == name)
                return s;
        throw std::runtime_error("unknown sprite " + name);
    };
    auto rowSum = [&](int i) {
        int sum = 0;
        for (const auto& column : counts)
            sum += column[i];
        return sum;
    };
    // Each pass moves one object from the first level over its count to the first level under it.
    // It takes the first movable sprite, in list order, that is allowed in both levels and leaves
    // at least one behind. A surplus with no deficit, or the reverse, cannot be fixed by moves.
    for (int guard = 0; guard < 100000; ++guard) {
        int over = -1, under = -1;
        for (int i = 0; i < kLevelCount; ++i) {
            int d = rowSum(i) - table[i].objects;
            if (d > 0 && over < 0)
                over = i;
            if (d < 0 && under < 0)
                under = i;
        }
        if (over < 0 && under < 0)
            break;
        if (over < 0 || under < 0)
            throw std::runtime_error("object totals do not add up");
        bool moved = false;
        for (const std::string& name : movable) {
            size_t s = indexOf(name);
            const SpriteTotal& t = totals[s];
            if (allowed(t, over + 1) && allowed(t, under + 1) && counts[s][over] > 1) {
                --counts[s][over];
                ++counts[s][under];
                moved = true;
                break;
            }
        }
        if (!moved)
            throw std::runtime_error("cannot balance the object counts");
    }

    // flatRailStart mirrors one post per rail with ends. Other sprites with a mirrored total split
    // it by their settled counts, without minimums, so a level with none of a sprite gets none
    // mirrored. Example: 3 mirrored over counts {2,4,0} gives {1,2,0}.
    for (size_t s = 0; s < totals.size(); ++s) {
        const SpriteTotal& t = totals[s];
        std::vector<int> mirrored(kLevelCount, 0);
        if (t.sprite == "flatRailStart") {
            for (int i = 0; i < kLevelCount; ++i)
                mirrored[i] = quotas[i].railsWithEnds;
        } else if (t.mirrored > 0) {
            std::vector<double> weights(kLevelCount, 0);
            for (int i = 0; i < kLevelCount; ++i)
                weights[i] = counts[s][i];
            mirrored = splitByWeight(t.mirrored, weights, std::vector<int>(kLevelCount, 0));
            for (int i = 0; i < kLevelCount; ++i)
                if (mirrored[i] > counts[s][i])
                    throw std::runtime_error("too many mirrored " + t.sprite);
        }
        // Only positive counts enter the maps, so a missing key means zero.
        for (int i = 0; i < kLevelCount; ++i) {
            if (counts[s][i] > 0)
                quotas[i].scenery[t.sprite] = counts[s][i];
            if (mirrored[i] > 0)
                quotas[i].mirrored[t.sprite] = mirrored[i];
        }
    }

    // Danger skins are weighted by each level's art danger count, with one guaranteed in every
    // allowed level.
    for (const SpriteTotal& t : dangerSkinTotals()) {
        std::vector<double> weights(kLevelCount, 0);
        std::vector<int> mins(kLevelCount, 0);
        for (int i = 0; i < kLevelCount; ++i)
            if (allowed(t, i + 1)) {
                weights[i] = table[i].artDangers;
                mins[i] = 1;
            }
        std::vector<int> column = splitByWeight(t.total, weights, mins);
        for (int i = 0; i < kLevelCount; ++i)
            if (column[i] > 0)
                quotas[i].dangerSkins[t.sprite] = column[i];
    }
    // Balance the danger skins to each level's count by moving bins and cones.
    for (int guard = 0; guard < 10000; ++guard) {
        int over = -1, under = -1;
        for (int i = 0; i < kLevelCount; ++i) {
            int sum = 0;
            for (auto& [type, n] : quotas[i].dangerSkins)
                sum += n;
            int d = sum - table[i].artDangers;
            if (d > 0 && over < 0)
                over = i;
            if (d < 0 && under < 0)
                under = i;
        }
        if (over < 0 && under < 0)
            break;
        if (over < 0 || under < 0)
            throw std::runtime_error("danger totals do not add up");
        bool moved = false;
        // Moves are tried in the order bin, cone, sign1, and each needs more than one in the
        // source level; sign1 is never moved into level 1. Checking count before indexing keeps a
        // missing type from being added to the source map.
        for (const char* type : {"bin", "cone", "sign1"}) {
            auto& from = quotas[over].dangerSkins;
            if (from.count(type) && from[type] > 1 &&
                (std::string(type) != "sign1" || under + 1 >= 2)) {
                --from[type];
                ++quotas[under].dangerSkins[type];
                moved = true;
                break;
            }
        }
        if (!moved)
            throw std::runtime_error("cannot balance the danger skins");
    }
    return quotas;
}

}  // namespace levelgen

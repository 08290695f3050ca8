// The drawn ground and rails must show where the rider really rolls: every ramp and corner
// bitmap's top edge (assets/profiles/ramps.json, the file the art is drawn from) lies on
// collision vertices, ground strips lie on the collision line without hanging over a drop, and
// rail tiles sit just below their rail line (a grinding wheel's centre rides on the line).

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/level/LEVELDATA.h"

namespace {

struct Profile {
    int width, height;
    std::vector<std::pair<int, int>> top;
};

std::map<std::string, Profile> loadProfiles() {
    std::ifstream in(std::string(BMX_SOURCE_DIR) + "/assets/profiles/ramps.json");
    const nlohmann::json doc = nlohmann::json::parse(in);
    std::map<std::string, Profile> out;
    for (const auto& [name, s] : doc.at("symbols").items()) {
        Profile p{s.at("width"), s.at("height"), {}};
        for (const auto& q : s.at("top"))
            p.top.push_back({q.at(0), q.at(1)});
        out[name] = p;
    }
    return out;
}

using Line = std::vector<std::pair<int, int>>;

// Highest line height at x over the given polylines (document space, y up); none: lowest int.
int heightAt(const std::vector<Line>& lines, double x) {
    int best = std::numeric_limits<int>::min();
    for (const Line& l : lines)
        for (size_t k = 1; k < l.size(); ++k) {
            auto [x1, y1] = l[k - 1];
            auto [x2, y2] = l[k];
            if (x1 == x2 || x < std::min(x1, x2) || x > std::max(x1, x2))
                continue;
            best = std::max(best, int(std::lround(y1 + double(y2 - y1) * (x - x1) / (x2 - x1))));
        }
    return best;
}

}  // namespace

TEST(LevelArt, SceneryArtSitsOnTheCollisionLine) {
    const auto profiles = loadProfiles();
    ASSERT_TRUE(profiles.count("ground8"));
    for (int i = 0; i < LEVELDATA::COUNT; ++i) {
        SCOPED_TRACE("level " + std::to_string(i + 1));
        const LevelDocument& doc = LEVELDATA::DATA()[i];
        std::set<std::pair<int, int>> vertices;
        std::vector<Line> filled, platforms, rails;
        auto line = [](const std::vector<LevelDocument::Point>& points) {
            Line out;
            for (const LevelDocument::Point& p : points)
                out.push_back({p.x, p.y});
            return out;
        };
        for (const LevelDocument::Ground& g : doc.grounds) {
            const Line l = line(g.points);
            vertices.insert(l.begin(), l.end());
            (g.filled ? filled : platforms).push_back(l);
        }
        for (const LevelDocument::Rail& r : doc.rails)
            rails.push_back(line(r));
        int faults = 0;
        for (const LevelDocument::Object& o : doc.objects) {
            if (faults > 5)
                break;
            const std::string& sprite = o.sprite;
            const int ax = o.x, ay = o.y;
            const bool mirrored = o.scaleX == -1;
            if (o.angle != 0)
                continue;
            const std::string where =
                sprite + " at " + std::to_string(ax) + "," + std::to_string(ay);
            if (sprite == "ground8") {
                const int top = ay + profiles.at(sprite).height;
                const int width = profiles.at(sprite).width;
                // A strip lies on the terrain or on a platform: somewhere along it the line is
                // exactly its top, nowhere is the line lower (its ends may tuck under higher
                // ground, never hang over a drop).
                auto touches = [&](const std::vector<Line>& lines) {
                    for (int x = ax; x <= ax + width; x += 4)
                        if (heightAt(lines, x) == top)
                            return true;
                    return false;
                };
                const auto& lines = touches(filled) ? filled : platforms;
                EXPECT_TRUE(touches(lines)) << where << " lies on no collision line";
                bool overhang = false;
                for (int x = ax + 1; x < ax + width; x += 4)
                    overhang = overhang || heightAt(lines, x) < top - 1;
                faults += overhang;
                EXPECT_FALSE(overhang) << where << " hangs over a drop";
            } else if (profiles.count(sprite)) {
                const Profile& p = profiles.at(sprite);
                for (auto [px, py] : p.top) {
                    const std::pair<int, int> v{ax + (mirrored ? p.width - px : px),
                                                ay + p.height - py};
                    const bool onGround = vertices.count(v) > 0;
                    faults += !onGround;
                    EXPECT_TRUE(onGround) << where << ": edge point " << v.first << "," << v.second
                                          << " is no ground vertex";
                }
            } else if (sprite == "flatRail") {
                // Tile top 9 below the rail line.
                EXPECT_EQ(heightAt(rails, ax + 22), ay + 14 + 9) << where;
            }
        }
    }
}

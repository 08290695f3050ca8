#pragma once
// Builds one level: the ground profile, gaps, ramps, rails, hazards, pickups, speed zones,
// checkpoints and scenery, meeting the level's fixed figures and its share of the scenery.

#include <string>
#include <vector>

#include "tools/levelgen/Flight.h"
#include "tools/levelgen/LevelTable.h"
#include "tools/levelgen/Pt.h"
#include "tools/levelgen/Quotas.h"
#include "tools/levelgen/RampProfiles.h"
#include "tools/levelgen/Rng.h"

namespace levelgen {

class Course {
  public:
    Course(const LevelSpec& spec, const LevelQuota& quota, const RampProfiles& profiles);
    LevelDocument build();

  private:
    enum class Kind { Kicker, Pit, RailPit, RailRun, ArrowPit, Downhill, HazardRun };
    struct Feature {
        Kind kind;
        std::string sym;  // ramp symbol of a kicker or a downhill
        int gap = 0;      // gap width, 0 for none
        int rail = -1;    // rail index of a rail feature
        bool dropCorners = false;
        bool stepCorners = false;
        int needBefore = 0;  // length the run before it must offer (rail approach, arrow pad)
        int needAfter = 0;
    };
    struct Run {
        int xa, xb, y;
        bool hazards;  // fixed hazards and cars may stand here
    };

    // Planning.
    void planRails();
    void planFeatures();
    int widthOf(const Feature& f) const;
    int slackFor(std::vector<int>& mins) const;
    // Laying out.
    void layFeature(const Feature& f, int runBefore, int& x, int& y);
    void layPit(int xLip, int yTop, int y2, int gap, int depth, bool corner2Placed,
                bool dropCorners, bool stepCorners, int& x);
    void addPoint(int x, int y);
    void addProfile(const std::string& sym, int ax, int ay, bool mirrored);
    void addScenery(std::vector<LevelDocument::Object>& layer, const std::string& sprite, int x,
                    int y, double angle = 0, bool mirrored = false);
    void addRailArt(int rail, int xs, int yr, int pitFrom, int pitTo, int pitFloor);
    void addArc(double x, double y, double speed, double jumpPower, double powX, double powY,
                double floorY, bool withToken);
    // Filling.
    void placeStrips();
    void placeHazards();
    void placePlatforms();
    void placePickups();
    void placeZones();
    void placeCheckpoints();
    void placeDecor();
    void finishGrounds();
    int take(const std::string& sprite, int n = 1);
    int left(const std::string& sprite) const;
    int target(int x) const;
    int groundAt(int x) const;

    const LevelSpec& spec_;
    LevelQuota quota_;  // consumed while building
    const RampProfiles& profiles_;
    Rng rng_;
    LevelDocument doc_;

    std::vector<Feature> features_;
    std::vector<int> railVertices_, railTiles_, railLengths_, railBits_;
    std::vector<Run> runs_;
    std::vector<Pt> profile_;
    std::vector<size_t> splitCandidates_;
    std::vector<std::vector<Pt>> platforms_;
    struct Gap {
        int x1, x2, floor, top;
    };
    std::vector<Gap> gaps_;
    struct ArcPath {
        std::vector<Pt> points;  // bike centre positions for stars
        Pt apex;
        bool token;
    };
    std::vector<ArcPath> arcs_;
    struct Ramp {
        int x, y;  // left foot (uphill) or left top (downhill)
        std::string sym;
    };
    std::vector<Ramp> kickers_, downhills_;
    std::vector<Pt> floorMids_;
    // Where hazards can stand: flat stretches of their own, under flat rails, on kicker lips.
    std::vector<Pt> hazardRunSpots_, railRunSpots_, lipSpots_, leanSpots_;
    std::vector<Pt> platformTokens_;
    std::vector<int> hazardXs_;
    std::vector<std::vector<Pt>> railStarGroups_;
    std::vector<Pt> tokenSpots_;
    std::vector<int> runUps_;  // x where a run-up ends at a gap
    // Scenery layers, written back to front.
    std::vector<LevelDocument::Object> back_, strips_, ground_, rails_, front_;
    int yStart_ = 0;
    int verticalRailPosts_ = 0;
};

}  // namespace levelgen

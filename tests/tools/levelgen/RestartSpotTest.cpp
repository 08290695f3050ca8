// A checkpoint is a fair restart only with level ground under it and a calm first second ahead.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "tools/levelgen/RestartSpot.h"

using namespace levelgen;

namespace {

// Level ground at height 100 up to x 2000, where it drops to height 0 and runs on to x 4000.
LevelDocument flatThenDrop() {
    // The first two pieces meet at x 1000, so the spots at x 1000 stand on their joint; the second
    // piece steps straight down from 100 to 0 at x 2000.
    LevelDocument doc;
    doc.grounds.push_back({true, {{0, 100}, {1000, 100}}});
    doc.grounds.push_back({true, {{1000, 100}, {2000, 100}, {2000, 0}, {4000, 0}}});
    doc.grounds.push_back({false, {{900, 300}, {1268, 300}}});  // a platform, not ridden on here
    return doc;
}

// One spot to judge, what to add to the base document before judging, and the text expected in the
// judgement.
struct SpotCase {
    const char* what;
    Pt spot;
    std::function<void(LevelDocument&)> add;
    const char* reason;  // part of the reason given, empty: fair
};

}  // namespace

TEST(RestartSpot, NamesWhatMakesARestartUnfair) {
    // Every danger, car and pickup case judges x 1000 on level ground, so only the added thing can
    // make it unfair.
    const SpotCase cases[] = {
        {"level ground, nothing near", {1000, 100}, [](LevelDocument&) {}, ""},
        {"just past a drop", {2020, 100}, [](LevelDocument&) {}, "ground at height 0 16 px behind"},
        {"at the edge of a drop", {1970, 100}, [](LevelDocument&) {}, "not level"},
        {"beyond the ground", {-30, 100}, [](LevelDocument&) {}, "no ground 60 px behind"},
        {"a crash spot ahead",
         {1000, 100},
         [](LevelDocument& d) {
             d.dangers.push_back({1300, 15, "emptycrash"});
         },
         "crash spot 300 px ahead"},
        {"a hut right behind",
         {1000, 100},
         [](LevelDocument& d) {
             d.dangers.push_back({960, 100, "hut2"});
         },
         "hut2 40 px behind"},
        {"a hazard beyond the first second",
         {1000, 100},
         [](LevelDocument& d) {
             // The bin stands 700 px ahead of the spot, far enough that the spot stays fair.
             d.dangers.push_back({1700, 100, "bin"});
         },
         ""},
        {"a roller coming across",
         {1000, 100},
         [](LevelDocument& d) {
             // The roller starts 900 px ahead, yet counts against the spot because its path runs
             // from x 1900 back toward it, to x 1500.
             d.cars.push_back({1, "roller", 1900, 100, 0, 1500, 100});
         },
         "roller moving from x 1900 to 1500"},
        {"a bird flying over",
         {1000, 100},
         [](LevelDocument& d) {
             d.cars.push_back({1, "bird", 1300, 235, 0, 700, 200});
         },
         ""},
        {"an arrow pad just ahead",
         {1000, 100},
         [](LevelDocument& d) {
             d.pickups.push_back({1012, 110, "arrow", 45, 300});
         },
         "arrow pad 12 px ahead"},
        {"a star just ahead",
         {1000, 100},
         [](LevelDocument& d) {
             // Same place as the arrow pad, but a star is expected to leave the spot fair.
             d.pickups.push_back({1012, 170, "star"});
         },
         ""},
        {"a speed zone reaching over the spot",
         {1000, 100},
         [](LevelDocument& d) {
             // Starting at x 920, the zone is reported 80 px behind the spot at x 1000.
             d.speeds.push_back({920, 125, 51, false});
         },
         "speeding zone 80 px behind"},
    };
    for (const SpotCase& c : cases) {
        // A fresh document for each case, so nothing one case adds is seen by the next.
        LevelDocument doc = flatThenDrop();
        c.add(doc);
        const std::string why = unfairRestart(doc, mainGround(doc), c.spot);
        // Fair needs an empty answer; otherwise only the expected part must appear, so the rest of
        // the wording may change.
        if (std::string(c.reason).empty())
            EXPECT_EQ(why, "") << c.what;
        else
            EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
    }
}

TEST(RestartSpot, RefusesADocumentNamingItsUnfairCheckpoint) {
    LevelDocument doc = flatThenDrop();
    doc.checkPoints = {{1000, 100, "checkpoint"}, {2020, 100, "checkpoint"}, {3900, 0, "finish"}};
    try {
        checkRestarts(doc);
        FAIL() << "a checkpoint past a drop was let through";
    } catch (const std::runtime_error& e) {
        // Checkpoints are counted from 1 in document order, and the message also gives the spot's
        // coordinates.
        EXPECT_NE(std::string(e.what()).find("checkpoint 2 at (2020, 100)"), std::string::npos)
            << e.what();
    }
    doc.checkPoints.erase(doc.checkPoints.begin() + 1);
    EXPECT_NO_THROW(checkRestarts(doc));  // the finish is no restart place
}

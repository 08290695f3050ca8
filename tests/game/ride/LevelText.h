#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/level/LevelDocument.h"
#include "runtime/value/Conversions.h"

// Builds small level documents for tests. Positions are given in gameArea space (y down), as
// the rider and the objects see them; the document form (y up) is produced here. str() is the
// document's text, as the game's levels are written.
class LevelText {
  public:
    using Points = std::vector<std::pair<double, double>>;

    LevelText& start(double x, double y) {
        doc_.start = {x, -y};
        return *this;
    }
    LevelText& ground(const Points& points, bool filled = false) {
        doc_.grounds.push_back({filled, vertices(points)});
        return *this;
    }
    LevelText& rail(const Points& points) {
        doc_.rails.push_back(vertices(points));
        return *this;
    }
    LevelText& checkpoint(double x, double y, const std::string& type = "checkpoint") {
        doc_.checkPoints.push_back({rt::toInt32(x), rt::toInt32(-y), type});
        if (type == "finish")
            hasFinish_ = true;
        return *this;
    }
    LevelText& danger(double x, double y, const std::string& type = "emptycrash",
                      double rotation = 0) {
        doc_.dangers.push_back({x, -y, type, 51, 51, 51, 51, rotation});
        return *this;
    }
    LevelText& car(const std::string& sprite, double x, double y, double endX, double endY,
                   double angle = 0) {
        doc_.cars.push_back({1, sprite, x, -y, angle, endX, -endY});
        return *this;
    }
    LevelText& pickup(const std::string& type, double x, double y, double rotation = 0,
                      double force = 0) {
        doc_.pickups.push_back({x, -y, type, rotation, force});
        return *this;
    }
    LevelText& speed(double x, double y, bool slow, double radius = 51) {
        doc_.speeds.push_back({x, -y, radius, slow});
        return *this;
    }
    LevelText& object(const std::string& sprite, double x, double y, double angle = 0,
                      double scaleX = 1, double scaleY = 1) {
        doc_.objects.push_back({1, sprite, rt::toInt32(x), rt::toInt32(-y), angle, scaleX, scaleY});
        return *this;
    }

    // Without a finish of its own the level gets one far to the right, as every level has one.
    LevelDocument document() const {
        LevelDocument doc = doc_;
        if (!hasFinish_)
            doc.checkPoints.push_back({100000, 0, "finish"});
        return doc;
    }
    std::string str() const { return document().write(); }

  private:
    static std::vector<LevelDocument::Point> vertices(const Points& points) {
        std::vector<LevelDocument::Point> out;
        for (auto [x, y] : points)
            out.push_back({rt::toInt32(x), rt::toInt32(-y)});
        return out;
    }

    LevelDocument doc_ = [] {
        LevelDocument doc;
        doc.start = {0, 100};
        return doc;
    }();
    bool hasFinish_ = false;
};

#pragma once
// In-memory form of one level document and its text writer.

#include <string>
#include <vector>

namespace levelgen {

struct Pt {
    int x = 0;
    int y = 0;  // document space: y grows upwards
};

struct CarDef {
    int id = 0;
    std::string sprite;
    int x = 0, y = 0;
    double angle = 0;
    int endX = 0, endY = 0;
};

struct CheckPointDef {
    int x = 0, y = 0;
    std::string type;
};

struct DangerDef {
    int x = 0, y = 0;
    std::string type;
    double width = 0, height = 0, actualWidth = 0, actualHeight = 0;
    double rotation = 0;
};

struct PickupDef {
    int x = 0, y = 0;
    std::string type;
    double rotation = 0;
    int force = 0;  // written for arrows only
};

struct ObjectDef {
    int id = 0;
    std::string sprite;
    int x = 0, y = 0;  // bottom-left anchor of the unrotated image
    double angle = 0;
    int scaleX = 1;
    int scaleY = 1;
};

struct GroundDef {
    bool filled = false;
    std::vector<Pt> points;
};

struct SpeedDef {
    int x = 0, y = 0;
    int radius = 51;
    bool slow = false;
};

struct LevelDoc {
    Pt start;
    std::vector<CarDef> cars;
    std::vector<CheckPointDef> checkPoints;
    std::vector<DangerDef> dangers;
    std::vector<PickupDef> pickups;
    std::vector<ObjectDef> objects;
    std::vector<GroundDef> grounds;
    std::vector<std::vector<Pt>> rails;
    std::vector<SpeedDef> speeds;
};

// A number as the documents write it: an integer, or a decimal with at most three fraction digits.
std::string formatNumber(double value);

// The document text: ASCII, CRLF line ends, one element per line, two spaces per depth.
std::string writeLevelText(const LevelDoc& doc);

}  // namespace levelgen

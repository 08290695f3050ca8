#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class XML;
}

// One level document (levels/levelNN.xml): a <levelXML> root with the sections Start, Cars,
// CheckPoints, Dangers, Pickups, Objects, Collision, Rails and Speeds. Positions are in document
// space, y pointing up. Each value has the type the play screen builds with: the vertices,
// scenery anchors and checkpoints are whole pixels, everything else a Number.
//
// The level generator fills one and writes it; the game parses the embedded texts into one and
// builds the play screen from it.
struct LevelDocument {
    struct Point {
        std::int32_t x = 0;
        std::int32_t y = 0;
        bool operator==(const Point&) const = default;
    };
    struct Start {
        double x = 0;
        double y = 0;
        bool operator==(const Start&) const = default;
    };
    // A moving hazard (bird, clown or roller) that travels from (x, y) to (endX, endY).
    struct Car {
        std::int32_t id = 0;
        std::string sprite;
        double x = 0, y = 0;
        double angle = 0;  // degrees
        double endX = 0, endY = 0;
        bool operator==(const Car&) const = default;
    };
    struct CheckPoint {
        std::int32_t x = 0, y = 0;
        std::string type;  // "checkpoint" or "finish"
        bool operator==(const CheckPoint&) const = default;
    };
    // width to actualHeight describe the art for level editing; the game sizes a danger from
    // its skin and reads none of them, nor the ids of cars and objects.
    struct Danger {
        double x = 0, y = 0;
        std::string type;
        double width = 0, height = 0, actualWidth = 0, actualHeight = 0;
        double rotation = 0;  // degrees
        bool operator==(const Danger&) const = default;
    };
    struct Pickup {
        double x = 0, y = 0;
        std::string type;     // "star", "collectable" or "arrow"
        double rotation = 0;  // degrees
        double force = 0;     // arrows only; other pickups carry no force attribute
        bool operator==(const Pickup&) const = default;
    };
    // A scenery bitmap; (x, y) is the bottom-left corner of the unrotated image.
    struct Object {
        std::int32_t id = 0;
        std::string sprite;
        std::int32_t x = 0, y = 0;
        double angle = 0;  // degrees
        double scaleX = 1, scaleY = 1;
        bool operator==(const Object&) const = default;
    };
    struct Ground {
        bool filled = false;
        std::vector<Point> points;
        bool operator==(const Ground&) const = default;
    };
    using Rail = std::vector<Point>;
    struct Speed {
        double x = 0, y = 0;
        double radius = 51;  // pixels: the size of the speed-zone art
        bool slow = false;
        bool operator==(const Speed&) const = default;
    };

    Start start;
    std::vector<Car> cars;
    std::vector<CheckPoint> checkPoints;
    std::vector<Danger> dangers;
    std::vector<Pickup> pickups;
    std::vector<Object> objects;
    std::vector<Ground> grounds;
    std::vector<Rail> rails;
    std::vector<Speed> speeds;

    bool operator==(const LevelDocument&) const = default;

    // Reads a document of level `level` (1-based, for messages). Text that is no XML raises the
    // runtime's TypeError "level N: <parser reason>". A missing <Start>, a missing number or one
    // outside what a level may hold raises std::runtime_error naming the level, the element, its
    // position in its list and the attribute. Every child of a section is read as that section's
    // element, whatever its tag; a missing word attribute reads as "".
    static LevelDocument parse(int level, std::string_view text);
    static LevelDocument parse(int level, const rt::XML& root);

    // The document's text as the committed levels have it: ASCII, CRLF line ends, one element
    // per line indented two spaces per depth, the sections and attributes in the order above,
    // lists always with a start and an end tag, numbers as integers or with at most three
    // fraction digits (rounded), never "-0".
    std::string write() const;
};

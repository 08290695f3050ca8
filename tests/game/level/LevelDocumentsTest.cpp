// The fifteen embedded level documents: every figure the game's design fixes for them, the
// invariants the rider and level building rely on, and the exact text form.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/level/LEVELDATA.h"
#include "game/level/LevelDocument.h"
#include "game/level/LevelTexts.h"
#include "runtime/core/Errors.h"

namespace {

// Expected figures for one level, one row of kFigures per level in level order; the fields follow
// the column header of the table below, and EveryLevelMeetsItsFigures compares each one with what
// the parsed document holds.
struct LevelFigures {
    // Start comes from the document's Start element; finish is the last entry of checkPoints,
    // which must be the only one of type "finish".
    int startX, startY, finishX, finishY;
    // checkpoints counts only type "checkpoint", so the finish is excluded; filled counts grounds
    // with the fill flag set; groundVertices and railVertices are point totals over all grounds or
    // rails; largestX is the greatest x over every ground point.
    int checkpoints, grounds, filled, groundVertices, largestX, rails, railVertices;
    // birds, clowns and rollers count cars by sprite; emptyCrash counts dangers of type
    // "emptycrash" and artDangers all the others; tokens counts pickups of type "collectable";
    // slow counts speeds with the slow flag set; objects counts scenery Objects.
    int birds, clowns, rollers, emptyCrash, artDangers, stars, tokens, arrows, speeds, slow,
        objects;
};

// clang-format off
const LevelFigures kFigures[15] = {
    // start          finish        cp  gr fill vert  largest rails rv   b  c  r  empty art stars tok arr spd slow obj
    { -6060,  250,   6478,  262,    0,  3, 2, 112,  7501,  4,  90,  1, 2, 0,  30,  8,   35,  4,  3,  5,  5, 149},
    { -3731,  324,   9075, -147,    1,  6, 3,  97, 10105,  5, 116,  1, 1, 2,   9, 10,   30,  3,  2,  4,  4, 215},
    {  -906,  234,  13674,  506,    1,  8, 2, 167, 14704,  4,  60,  2, 2, 1,  27, 23,   49,  5,  4, 29, 18, 153},
    { -7105,  980,   7403,  244,    1,  7, 3, 170,  8550,  7, 130,  2, 4, 2,  18, 18,   43,  6,  1, 20,  0, 212},
    { -7183,  372,   7444,  323,    1,  4, 1, 161,  8547,  6,  84,  4, 1, 1,  22, 16,   48,  5,  2,  9,  3, 158},
    { -8657,  427,   9055,  504,    1, 10, 4, 216,  9870,  8, 136,  1, 1, 0,  32, 12,   53,  6,  4, 19,  3, 246},
    { -3167,  843,  26661,  866,    2, 15, 5, 316, 27687, 11, 185,  5, 4, 2,  53, 22,  120,  6,  8, 24,  8, 376},
    {-17767, 1555,  24074,  866,    2, 15, 6, 518, 25103, 14, 271,  7, 6, 3,  70, 24,  144,  9,  7, 23,  3, 506},
    {-17633, 1342,  24026,  793,    2, 13, 5, 369, 25058, 14, 272,  7, 6, 3,  79, 18,  168,  8,  7, 19,  3, 504},
    {-17725, 1405,  23491,  856,    2, 13, 5, 372, 24523, 14, 273,  7, 6, 3,  79, 18,  168,  8,  7, 19,  3, 503},
    { -2866,  811,  38246,  258,    3, 13, 5, 373, 39276, 14, 273,  9, 6, 3,  79, 18,  140,  9,  7, 19,  3, 503},
    {-18290,  952,  26541,  387,    2, 14, 5, 411, 27570, 16, 313,  7, 7, 5,  88, 21,  166, 10,  8, 19,  3, 560},
    { -8436, 1521,  36408,  960,    2, 14, 5, 410, 37429, 16, 315,  7, 8, 4,  88, 21,  159,  8,  7, 19,  3, 560},
    {-18091,  928,  26844,  362,    2, 14, 5, 410, 27874, 16, 313,  9, 7, 4,  88, 20,  165, 10,  7, 19,  3, 560},
    { -6532,  928,  38327,  364,    2, 13, 4, 398, 39451, 16, 315,  8, 7, 5,  91, 21,  157, 10,  7, 19,  3, 559},
};
// clang-format on

std::set<int> levelRange(std::initializer_list<std::pair<int, int>> ranges) {
    // Expands inclusive level pairs into one set of 1-based level numbers, e.g. {{1, 2}, {6, 15}}
    // gives 1, 2 and 6 to 15, twelve levels; a pair with from above to adds nothing.
    std::set<int> out;
    for (auto [from, to] : ranges)
        for (int l = from; l <= to; ++l)
            out.insert(l);
    return out;
}

// One catalogue entry: how often a name occurs over all fifteen levels, and the exact set of
// levels it occurs in; mirrored counts scaleX of -1 and is compared only for scenery, never for
// skins.
struct NameTotal {
    const char* name;
    int total;
    int mirrored;
    std::set<int> levels;
};

// Built once on first call. Every Object sprite in the documents must be one of these names; the
// totals add up to 5764, which is also the sum of the objects column in kFigures.
const std::vector<NameTotal>& sceneryTotals() {
    static const std::vector<NameTotal> totals = {
        {"flatRail", 2658, 0, levelRange({{1, 15}})},
        {"ground8", 1320, 0, levelRange({{1, 15}})},
        {"railBit", 413, 0, levelRange({{1, 15}})},
        {"flatRailStart", 315, 163, levelRange({{1, 15}})},
        {"tree", 170, 0, levelRange({{2, 2}, {7, 15}})},
        {"tree1", 112, 0, levelRange({{1, 2}, {6, 15}})},
        {"ground3", 97, 3, levelRange({{1, 15}})},
        {"treebase", 93, 0, levelRange({{1, 2}, {6, 15}})},
        {"ground2", 86, 12, levelRange({{1, 15}})},
        {"oil2", 51, 0, levelRange({{3, 15}})},
        {"oil3", 50, 0, levelRange({{3, 15}})},
        {"gum2", 49, 0, levelRange({{1, 3}, {5, 15}})},
        {"corner2", 45, 0, levelRange({{1, 4}, {6, 15}})},
        {"corner4", 45, 0, levelRange({{1, 4}, {6, 15}})},
        {"ground6", 37, 34, levelRange({{2, 15}})},
        {"ground5", 36, 0, levelRange({{2, 2}, {4, 4}, {6, 15}})},
        {"oil4", 35, 0, levelRange({{3, 15}})},
        {"tree2", 21, 0, levelRange({{2, 2}, {7, 15}})},
        {"gum1", 16, 0, levelRange({{1, 3}, {5, 15}})},
        {"gum4", 16, 0, levelRange({{1, 3}, {5, 15}})},
        {"corner1", 15, 0, levelRange({{3, 14}})},
        {"corner3", 15, 0, levelRange({{3, 14}})},
        {"oil1", 15, 0, levelRange({{3, 15}})},
        {"ground9", 13, 0, levelRange({{1, 1}, {3, 3}, {6, 15}})},
        {"railStart", 11, 0, levelRange({{1, 1}, {3, 3}, {7, 15}})},
        {"ground7", 11, 1, levelRange({{2, 2}, {5, 5}, {7, 15}})},
        {"tree3", 10, 0, levelRange({{2, 2}, {7, 15}})},
        {"ground1", 8, 2, levelRange({{3, 5}, {8, 8}})},
        {"ground4", 1, 0, levelRange({{5, 5}})},
    };
    return totals;
}

// Skins are the art shown for non-empty dangers, for cars and for plain checkpoints. The totals
// tie back to kFigures: bird 77 is the sum of the birds column, checkpoint 24 the sum of the
// checkpoints column, and bin, cone, sign1, hut1, hut2 and light together make 270, the sum of the
// artDangers column.
const std::vector<NameTotal>& skinTotals() {
    static const std::vector<NameTotal> totals = {
        {"bin", 111, 0, levelRange({{1, 15}})},
        {"cone", 70, 0, levelRange({{1, 15}})},
        {"sign1", 38, 0, levelRange({{2, 15}})},
        {"hut1", 13, 0, levelRange({{3, 8}})},
        {"hut2", 22, 0, levelRange({{1, 3}, {7, 15}})},
        {"light", 16, 0, levelRange({{2, 6}})},
        {"bird", 77, 0, levelRange({{1, 15}})},
        {"clown", 68, 0, levelRange({{1, 15}})},
        {"roller", 38, 0, levelRange({{2, 5}, {7, 15}})},
        {"checkpoint", 24, 0, levelRange({{2, 15}})},
    };
    return totals;
}

// Takes a 0-based index, while trace messages and the catalogues name levels from 1.
const LevelDocument& level(int i) {
    return LEVELDATA::DATA().at(i);
}

// Tallies gathered from the documents for one name; std::map::operator[] creates it with zero
// counts and an empty level set.
struct Count {
    int total = 0, mirrored = 0;
    std::set<int> levels;
};

// An angle as a short text, for naming the special values.
std::string angleText(double a) {
    // Uses default stream formatting with six significant digits, so 90 prints as "90" and 38.192
    // as "38.192"; the keys looked up in RotatedSceneryAndHazardsAllOccur are written in exactly
    // this form.
    std::ostringstream s;
    s << a;
    return s.str();
}

}  // namespace

TEST(LevelDocuments, EveryLevelMeetsItsFigures) {
    // Stops here on a wrong count, because the loop below indexes the fifteen rows of kFigures.
    ASSERT_EQ(LEVELDATA::DATA().size(), 15u);
    for (int i = 0; i < 15; ++i) {
        SCOPED_TRACE("level " + std::to_string(i + 1));
        const LevelFigures& want = kFigures[i];
        const LevelDocument& doc = level(i);

        EXPECT_EQ(doc.start.x, want.startX);
        EXPECT_EQ(doc.start.y, want.startY);

        const auto& checkpoints = doc.checkPoints;
        // Must stop on an empty list, since back() is used below.
        ASSERT_FALSE(checkpoints.empty());
        // INT32_MIN as the starting maximum lets any real x replace it.
        int plain = 0, finishes = 0, maxX = INT32_MIN;
        for (const LevelDocument::CheckPoint& c : checkpoints) {
            // The bool comparison adds 1 on a match and 0 otherwise.
            plain += c.type == "checkpoint";
            finishes += c.type == "finish";
            maxX = std::max(maxX, c.x);
        }
        EXPECT_EQ(plain, want.checkpoints);
        EXPECT_EQ(finishes, 1);
        EXPECT_EQ(checkpoints.back().type, "finish");
        EXPECT_EQ(checkpoints.back().x, want.finishX);
        EXPECT_EQ(checkpoints.back().y, want.finishY);
        // Together with the single finish kept last, no checkpoint may lie right of the finish
        // line.
        EXPECT_EQ(maxX, want.finishX) << "the finish lies furthest right";

        int filled = 0, vertices = 0, largest = INT32_MIN, singles = 0;
        for (const LevelDocument::Ground& g : doc.grounds) {
            filled += g.filled;
            // Every ground holds between 1 and 218 points.
            EXPECT_GE(g.points.size(), 1u);
            EXPECT_LE(g.points.size(), 218u);
            // Counts grounds that are a single point and not filled.
            singles += g.points.size() == 1 && !g.filled;
            vertices += int(g.points.size());
            for (const LevelDocument::Point& p : g.points)
                largest = std::max(largest, p.x);
        }
        EXPECT_EQ(int(doc.grounds.size()), want.grounds);
        EXPECT_EQ(filled, want.filled);
        EXPECT_EQ(vertices, want.groundVertices);
        EXPECT_EQ(largest, want.largestX);
        // i is 0-based, so i == 2 is level 3.
        EXPECT_EQ(singles, i == 2 ? 1 : 0) << "level 3 alone has a single-vertex unfilled ground";

        int railVertices = 0, crooked = 0;
        for (const LevelDocument::Rail& points : doc.rails) {
            // Every rail holds between 5 and 44 points.
            EXPECT_GE(points.size(), 5u);
            EXPECT_LE(points.size(), 44u);
            railVertices += int(points.size());
            bool strict = true;
            // A rail is strict when each point lies right of the one before; equal x also breaks
            // it, so x 10, 20, 20 counts as crooked.
            for (size_t k = 1; k < points.size(); ++k)
                strict = strict && points[k].x > points[k - 1].x;
            crooked += !strict;
        }
        EXPECT_EQ(int(doc.rails.size()), want.rails);
        EXPECT_EQ(railVertices, want.railVertices);
        // i == 3 is level 4, which must hold exactly two such rails.
        EXPECT_EQ(crooked, i == 3 ? 2 : 0) << "only level 4 has rails that step back";

        std::map<std::string, int> cars;
        for (const LevelDocument::Car& c : doc.cars) {
            // operator[] makes the lookups below yield 0 for a sprite never seen, and the sum
            // check then proves no car uses any other sprite.
            ++cars[c.sprite];
            // Exact double comparison: a car angle is either 0 or exactly 14.728.
            EXPECT_TRUE(c.angle == 0 || c.angle == 14.728) << c.angle;
        }
        EXPECT_EQ(cars["bird"], want.birds);
        EXPECT_EQ(cars["clown"], want.clowns);
        EXPECT_EQ(cars["roller"], want.rollers);
        EXPECT_EQ(cars["bird"] + cars["clown"] + cars["roller"], int(doc.cars.size()));

        int empty = 0, art = 0;
        const std::set<std::string> dangerTypes = {"emptycrash", "bin",  "cone", "sign1",
                                                   "hut1",       "hut2", "light"};
        for (const LevelDocument::Danger& d : doc.dangers) {
            // The conditional picks which counter to increment, so each danger lands in exactly
            // one of the two counts.
            EXPECT_TRUE(dangerTypes.count(d.type)) << d.type;
            (d.type == "emptycrash" ? empty : art)++;
            // Danger rotation is either 0 or exactly 345.082.
            EXPECT_TRUE(d.rotation == 0 || d.rotation == 345.082) << d.rotation;
        }
        EXPECT_EQ(empty, want.emptyCrash);
        EXPECT_EQ(art, want.artDangers);

        int stars = 0, tokens = 0, arrows = 0;
        for (const LevelDocument::Pickup& p : doc.pickups) {
            stars += p.type == "star";
            tokens += p.type == "collectable";
            arrows += p.type == "arrow";
            if (p.type == "arrow") {
                // Arrow force must be a whole number from 100 to 500, and arrow rotation must lie
                // from 0 to 360; every other pickup has rotation exactly 0.
                EXPECT_TRUE(p.force >= 100 && p.force <= 500 && p.force == std::floor(p.force))
                    << p.force;
                EXPECT_GE(p.rotation, 0);
                EXPECT_LE(p.rotation, 360);
            } else {
                EXPECT_EQ(p.rotation, 0);
            }
        }
        EXPECT_EQ(stars, want.stars);
        EXPECT_EQ(tokens, want.tokens);
        EXPECT_EQ(arrows, want.arrows);

        int slow = 0;
        for (const LevelDocument::Speed& s : doc.speeds) {
            slow += s.slow;
            // Every speed changer has radius 51.
            EXPECT_EQ(s.radius, 51);
        }
        EXPECT_EQ(int(doc.speeds.size()), want.speeds);
        EXPECT_EQ(slow, want.slow);

        EXPECT_EQ(int(doc.objects.size()), want.objects);
    }
}

// Gathers every scenery Object and every skin over all fifteen levels and compares the tallies
// with the two catalogues.
TEST(LevelDocuments, SceneryAndSkinsMatchTheCatalogueOverAllLevels) {
    std::map<std::string, Count> scenery, skins;
    for (int i = 0; i < 15; ++i) {
        const int lvl = i + 1;
        for (const LevelDocument::Object& o : level(i).objects) {
            Count& c = scenery[o.sprite];
            ++c.total;
            c.levels.insert(lvl);
            // Scenery is only ever drawn plain or flipped horizontally, never scaled.
            EXPECT_TRUE(o.scaleX == 1 || o.scaleX == -1);
            c.mirrored += o.scaleX == -1;
            EXPECT_EQ(o.scaleY, 1);
            const double a = o.angle;
            SCOPED_TRACE(o.sprite + " in level " + std::to_string(lvl));
            if (o.sprite == "ground8") {
                EXPECT_TRUE(a == 0 || a == 90) << a;
            } else if (o.sprite == "flatRail") {
                EXPECT_TRUE(a == 0 || a == 90 || a == 270) << a;
            } else if (o.sprite == "tree1") {
                EXPECT_TRUE(a == 0 || a == 38.192) << a;
            } else if (o.sprite.rfind("oil", 0) == 0) {
                // Oil angles lie in one of two bands on either side of 0: from 0 to 21.715, or
                // from 325.5 up to but not including 360.
                EXPECT_TRUE((a >= 0 && a <= 21.715) || (a >= 325.5 && a < 360)) << a;
            } else {
                EXPECT_EQ(a, 0);
            }
        }
        // Empty crash zones have no art, so they are left out of the skin tally.
        for (const LevelDocument::Danger& d : level(i).dangers)
            if (d.type != "emptycrash") {
                ++skins[d.type].total;
                skins[d.type].levels.insert(lvl);
            }
        for (const LevelDocument::Car& c : level(i).cars) {
            ++skins[c.sprite].total;
            skins[c.sprite].levels.insert(lvl);
        }
        for (const LevelDocument::CheckPoint& c : level(i).checkPoints)
            if (c.type == "checkpoint") {
                ++skins["checkpoint"].total;
                skins["checkpoint"].levels.insert(lvl);
            }
    }
    // Compared before the loop below, because scenery[want.name] inserts any absent name, which
    // would then make the sizes match whether or not they did before.
    EXPECT_EQ(scenery.size(), sceneryTotals().size()) << "no sprite outside the catalogue";
    for (const NameTotal& want : sceneryTotals()) {
        SCOPED_TRACE(want.name);
        const Count& got = scenery[want.name];
        EXPECT_EQ(got.total, want.total);
        EXPECT_EQ(got.mirrored, want.mirrored);
        EXPECT_EQ(got.levels, want.levels);
    }
    // Same ordering as for scenery: the size is checked before skins[...] can insert catalogue
    // names that never occurred.
    EXPECT_EQ(skins.size(), skinTotals().size());
    for (const NameTotal& want : skinTotals()) {
        SCOPED_TRACE(want.name);
        EXPECT_EQ(skins[want.name].total, want.total);
        EXPECT_EQ(skins[want.name].levels, want.levels);
    }
}

// The angle checks above only bound the values; this test requires that each special value
// actually occurs at least once.
TEST(LevelDocuments, RotatedSceneryAndHazardsAllOccur) {
    // The special values are real content, not just allowed: each one is used somewhere.
    std::set<std::string> seen;
    for (int i = 0; i < 15; ++i) {
        for (const LevelDocument::Object& o : level(i).objects)
            if (o.angle != 0)
                seen.insert(o.sprite + "@" + angleText(o.angle));
        for (const LevelDocument::Car& c : level(i).cars)
            if (c.angle != 0)
                seen.insert("car@" + angleText(c.angle));
        for (const LevelDocument::Danger& d : level(i).dangers)
            if (d.rotation != 0)
                seen.insert("danger@" + angleText(d.rotation));
    }
    for (const char* key : {"ground8@90", "flatRail@90", "flatRail@270", "tree1@38.192",
                            "car@14.728", "danger@345.082"})
        EXPECT_TRUE(seen.count(key)) << key;
}

namespace {

// Attributes of every leaf element, in the order the documents write them (force: arrows only).
const std::map<std::string, std::vector<std::string>>& leafAttributes() {
    // Gives, for each leaf element, the only attribute order accepted; Pickup may leave out its
    // last attribute, force.
    static const std::map<std::string, std::vector<std::string>> order = {
        {"Start", {"x", "y"}},
        {"Car", {"id", "sprite", "x", "y", "angle", "endX", "endY"}},
        {"CheckPoint", {"x", "y", "type"}},
        {"Danger",
         {"x", "y", "type", "width", "height", "actualWidth", "actualHeight", "rotation"}},
        {"Pickup", {"x", "y", "type", "rotation", "force"}},
        {"Object", {"id", "sprite", "x", "y", "angle", "scaleX", "scaleY"}},
        {"Point", {"x", "y"}},
        {"Speed", {"x", "y", "radius", "slow"}},
    };
    return order;
}

// Elements that hold children; each must be written as a separate start tag and end tag.
const std::set<std::string> kLists = {"levelXML", "Cars",    "CheckPoints", "Dangers",
                                      "Pickups",  "Objects", "Collision",   "Ground",
                                      "Rails",    "Rail",    "Speeds"};
// Attributes that must be written as plain integers; kWords attributes are not number-checked, and
// every other attribute must match the decimal form.
const std::set<std::string> kIntegers = {"id", "x", "y", "endX", "endY", "force", "radius"};
const std::set<std::string> kWords = {"sprite", "type", "slow", "fill"};

// Checks one document's text; returns the first fault, or "".
std::string textFault(std::string_view text) {
    // Prefix test: the text must begin directly with its root element.
    if (text.rfind("<?xml", 0) == 0)
        return "has an XML declaration";
    // Only bytes 32 to 126 plus CR and LF are accepted, so a tab or any byte above 126 fails.
    for (unsigned char c : text)
        if (c > 126 || (c < 32 && c != '\r' && c != '\n'))
            return "is not plain ASCII";
    // Group 1 is the slash of a closing tag, group 2 the name, group 3 all attributes with one
    // space before each, and group 4 the slash of an empty-element tag; the whole body of a line
    // must be one such tag.
    const std::regex tag(R"re(<(/?)([A-Za-z]+)((?: [A-Za-z]+="[^"]*")*)(/?)>)re");
    const std::regex attribute(R"re( ([A-Za-z]+)="([^"]*)")re");
    // No leading zeros: "12" and "-3" pass, "012" fails.
    const std::regex integer(R"(-?(0|[1-9][0-9]*))");
    // At most three fraction digits and the last one non-zero: "1.25" passes, while "1.0", "1.250"
    // and "1.2345" fail.
    const std::regex decimal(R"(-?(0|[1-9][0-9]*)(\.[0-9]{0,2}[1-9])?)");
    // depth always equals the size of open; it gives the indentation every line must have.
    int depth = 0;
    std::vector<std::string> open;
    size_t pos = 0, lineNo = 0;
    while (pos < text.size()) {
        ++lineNo;
        // Every line, the last one included, must end in CRLF; the loop ends only when the text
        // runs out exactly after a CRLF.
        const size_t end = text.find("\r\n", pos);
        if (end == std::string_view::npos)
            return "line " + std::to_string(lineNo) + " does not end in CRLF";
        const std::string line(text.substr(pos, end - pos));
        pos = end + 2;
        const std::string where = "line " + std::to_string(lineNo) + ": ";
        if (line.find('\r') != std::string::npos || line.find('\n') != std::string::npos)
            return where + "stray line break";
        std::smatch m;
        // A blank line or a line of only spaces fails as empty.
        const size_t indent = line.find_first_not_of(' ');
        if (indent == std::string::npos)
            return where + "empty";
        const std::string body = line.substr(indent);
        if (!std::regex_match(body, m, tag))
            return where + "not one element: " + body;
        const bool closing = m[1].length() > 0, empty = m[4].length() > 0;
        const std::string name = m[2];
        // A closing tag sits at its parent's depth: inside levelXML depth is 1, so children need 2
        // spaces and </levelXML> needs none.
        const int expectDepth = closing ? depth - 1 : depth;
        if (int(indent) != 2 * expectDepth)
            return where + "indented " + std::to_string(indent);
        if (closing) {
            // Closing tags must match the most recently opened list, last in first out.
            if (open.empty() || open.back() != name)
                return where + "unbalanced </" + name + ">";
            open.pop_back();
            --depth;
            continue;
        }
        // Attributes: order, number form.
        std::vector<std::string> keys;
        // Attribute keys are collected in document order and compared whole below, so both a wrong
        // order and an extra or missing attribute fail.
        const std::string attrs = m[3];
        for (std::sregex_iterator it(attrs.begin(), attrs.end(), attribute), stop; it != stop;
             ++it) {
            const std::string key = (*it)[1], value = (*it)[2];
            keys.push_back(key);
            if (kWords.count(key))
                continue;
            const bool ok = kIntegers.count(key) ? std::regex_match(value, integer)
                                                 : std::regex_match(value, decimal);
            if (!ok)
                return where + key + "=\"" + value + "\" is not in the number form";
        }
        // Only Ground may carry an attribute, and then exactly fill alone.
        if (kLists.count(name)) {
            if (empty)
                return where + name + " is a list and needs a start and an end tag";
            const std::vector<std::string> allowed =
                name == "Ground" ? std::vector<std::string>{"fill"} : std::vector<std::string>{};
            if (!(keys.empty() || keys == allowed))
                return where + name + " has unexpected attributes";
            open.push_back(name);
            ++depth;
        } else {
            auto it = leafAttributes().find(name);
            if (it == leafAttributes().end())
                return where + "unknown element " + name;
            if (!empty)
                return where + name + " must be an empty-element tag";
            // A Pickup with four attributes is compared without force; any other count must match
            // all five.
            std::vector<std::string> expected = it->second;
            if (name == "Pickup" && keys.size() == 4)
                expected.pop_back();
            if (keys != expected)
                return where + name + " attributes out of order";
        }
        // Only the levelXML start tag may appear at depth 0; a leaf there lies outside the root.
        if (depth == 0 && name != "levelXML")
            return where + "outside the root";
    }
    // Any list still open at the end of the text fails with the innermost one named.
    if (!open.empty())
        return "unclosed " + open.back();
    // An empty string means the text passed every check.
    return "";
}

}  // namespace

TEST(LevelDocuments, TextFormIsExact) {
    for (int i = 0; i < 15; ++i) {
        SCOPED_TRACE("level " + std::to_string(i + 1));
        const std::string_view text = levelTexts()[i];
        EXPECT_EQ(textFault(text), "");
        // 12 is the length of "<levelXML>" plus CRLF, and 13 the length of "</levelXML>" plus
        // CRLF.
        EXPECT_EQ(text.substr(0, 12), "<levelXML>\r\n");
        EXPECT_EQ(text.substr(text.size() - 13), "</levelXML>\r\n");
    }
}

TEST(LevelDocuments, TextFormCheckCatchesFaults) {
    // The smallest well-formed text: a root holding one leaf indented by two spaces.
    const std::string good = "<levelXML>\r\n  <Start x=\"1\" y=\"-2\"/>\r\n</levelXML>\r\n";
    EXPECT_EQ(textFault(good), "");
    struct Case {
        const char* text;
        const char* fault;
    };
    const Case cases[] = {
        {"<levelXML>\n  <Start x=\"1\" y=\"2\"/>\r\n</levelXML>\r\n", "line break"},
        {"<levelXML>\r\n</levelXML>", "CRLF"},
        {"<levelXML>\r\n <Start x=\"1\" y=\"2\"/>\r\n</levelXML>\r\n", "indented"},
        {"<levelXML>\r\n  <Start y=\"2\" x=\"1\"/>\r\n</levelXML>\r\n", "out of order"},
        {"<levelXML>\r\n  <Start x=\"1.0\" y=\"2\"/>\r\n</levelXML>\r\n", "number form"},
        {"<levelXML>\r\n  <Speeds/>\r\n</levelXML>\r\n", "start and an end tag"},
        {"<levelXML>\r\n  <Danger x=\"1\" y=\"2\" type=\"bin\" width=\"1.2345\" height=\"1\" "
         "actualWidth=\"1\" "
         "actualHeight=\"1\" rotation=\"0\"/>\r\n</levelXML>\r\n",
         "number form"},
        {"<?xml version=\"1.0\"?>\r\n<levelXML>\r\n</levelXML>\r\n", "declaration"},
    };
    for (const Case& c : cases)
        EXPECT_NE(textFault(c.text).find(c.fault), std::string::npos) << c.text;
}

// The file names are level01.xml to level15.xml; binary mode keeps the CRLF line ends so the bytes
// compare exactly.
TEST(LevelDocuments, EmbeddedTextsAreTheCommittedFiles) {
    for (int i = 0; i < 15; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/levels/level%02d.xml", i + 1);
        std::ifstream file(std::string(BMX_SOURCE_DIR) + name, std::ios::binary);
        ASSERT_TRUE(file) << name;
        std::stringstream bytes;
        bytes << file.rdbuf();
        // Compares with == so a mismatch reports only the file name and not both whole texts.
        EXPECT_TRUE(bytes.str() == levelTexts()[i]) << name;
    }
}

// Parses each document, writes it back out and requires the result to equal the embedded text byte
// for byte.
TEST(LevelDocuments, WritingEachParsedDocumentGivesBackItsText) {
    // The writer is the generator's: this proves it keeps the committed format byte for byte,
    // and that parsing loses nothing the documents hold.
    for (int i = 0; i < 15; ++i) {
        SCOPED_TRACE("level " + std::to_string(i + 1));
        const std::string written = level(i).write();
        const std::string_view committed = levelTexts()[i];
        if (written != committed) {
            std::size_t at = 0;
            // Finds the first differing byte; at may reach the end of the shorter text, where
            // substr gives an empty string.
            while (at < written.size() && at < committed.size() && written[at] == committed[at])
                ++at;
            ADD_FAILURE() << "first difference at byte " << at << ": \"" << written.substr(at, 60)
                          << "\" against \"" << committed.substr(at, 60) << "\"";
        }
    }
}

TEST(LevelDocuments, ParseFailureNamesTheLevelAndTheReason) {
    try {
        // The text breaks off inside a tag; the index passed to parse appears as "level 7" in the
        // error message.
        LevelDocument::parse(7, "<levelXML>\r\n  <Start x=\"1\"\r\n");
        FAIL() << "no error";
    } catch (const rt::TypeError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("level 7"), std::string::npos) << message;
        EXPECT_NE(message.find("XML parser failure"), std::string::npos) << message;
    }
}

// document(i) must equal the matching DATA() entry, must return the same object on repeated calls,
// and must throw std::out_of_range below 0 or at COUNT.
TEST(LevelDocuments, EachDocumentIsParsedOnItsOwnAndRefusesOtherIndices) {
    for (int i = 0; i < LEVELDATA::COUNT; ++i)
        EXPECT_EQ(LEVELDATA::document(i), LEVELDATA::DATA()[static_cast<std::size_t>(i)]);
    EXPECT_EQ(&LEVELDATA::document(14), &LEVELDATA::document(14));  // parsed once, then kept
    EXPECT_THROW(LEVELDATA::document(-1), std::out_of_range);
    EXPECT_THROW(LEVELDATA::document(LEVELDATA::COUNT), std::out_of_range);
}

// A level document in memory and as text: what the writer puts down for each kind of value, and
// what the parser refuses. The committed levels' round trip is in LevelDocumentsTest.

#include "game/level/LevelDocument.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// Holds one of each element kind with negative, fractional and left-out values, so writing it
// exercises each attribute the writer puts down.
LevelDocument smallLevel() {
    LevelDocument doc;
    doc.start = {-60.5, 20};
    doc.cars = {{3, "bird", 100, 200, 14.728, -300, 200}};
    doc.checkPoints = {{500, -1, "checkpoint"}, {900, 0, "finish"}};
    doc.dangers = {{10, 0, "cone", 34, 44, 63.41, 63.41, 345.082}};
    // The star has no force attribute in the text below, while the arrow writes force="300".
    doc.pickups = {{1, 2, "star", 0, 0}, {3, 4, "arrow", 90.5, 300}};
    // scaleX -1 is the mirrored case, written as a plain negative number.
    doc.objects = {{7, "ground8", -20, -1, 90, -1, 1}};
    // The second ground has no fill flag and a single point, and its text carries no fill
    // attribute.
    doc.grounds = {{true, {{-100, 0}, {100, 0}}}, {false, {{0, 50}}}};
    // The true slow flag is written as slow="1", not as true.
    doc.speeds = {{40, 5, 51, true}};
    return doc;
}

// This is the exact text that write must give for smallLevel. It uses CRLF line ends, two spaces
// of indent per level and self-closing elements. The empty Rails section is still written with
// both of its tags.
const char* const kSmallLevelText =
    "<levelXML>\r\n"
    "  <Start x=\"-60.5\" y=\"20\"/>\r\n"
    "  <Cars>\r\n"
    "    <Car id=\"3\" sprite=\"bird\" x=\"100\" y=\"200\" angle=\"14.728\" endX=\"-300\" "
    "endY=\"200\"/>\r\n"
    "  </Cars>\r\n"
    "  <CheckPoints>\r\n"
    "    <CheckPoint x=\"500\" y=\"-1\" type=\"checkpoint\"/>\r\n"
    "    <CheckPoint x=\"900\" y=\"0\" type=\"finish\"/>\r\n"
    "  </CheckPoints>\r\n"
    "  <Dangers>\r\n"
    "    <Danger x=\"10\" y=\"0\" type=\"cone\" width=\"34\" height=\"44\" actualWidth=\"63.41\" "
    "actualHeight=\"63.41\" rotation=\"345.082\"/>\r\n"
    "  </Dangers>\r\n"
    "  <Pickups>\r\n"
    "    <Pickup x=\"1\" y=\"2\" type=\"star\" rotation=\"0\"/>\r\n"
    "    <Pickup x=\"3\" y=\"4\" type=\"arrow\" rotation=\"90.5\" force=\"300\"/>\r\n"
    "  </Pickups>\r\n"
    "  <Objects>\r\n"
    "    <Object id=\"7\" sprite=\"ground8\" x=\"-20\" y=\"-1\" angle=\"90\" scaleX=\"-1\" "
    "scaleY=\"1\"/>\r\n"
    "  </Objects>\r\n"
    "  <Collision>\r\n"
    "    <Ground fill=\"true\">\r\n"
    "      <Point x=\"-100\" y=\"0\"/>\r\n"
    "      <Point x=\"100\" y=\"0\"/>\r\n"
    "    </Ground>\r\n"
    "    <Ground>\r\n"
    "      <Point x=\"0\" y=\"50\"/>\r\n"
    "    </Ground>\r\n"
    "  </Collision>\r\n"
    "  <Rails>\r\n"
    "  </Rails>\r\n"
    "  <Speeds>\r\n"
    "    <Speed x=\"40\" y=\"5\" radius=\"51\" slow=\"1\"/>\r\n"
    "  </Speeds>\r\n"
    "</levelXML>\r\n";

}  // namespace

TEST(LevelDocument, WritesEveryKindOfValueAndReadsItBack) {
    const LevelDocument doc = smallLevel();
    EXPECT_EQ(doc.write(), kSmallLevelText);
    // Parse takes the level number first; equality with the in-memory level shows the round trip
    // keeps these values.
    EXPECT_TRUE(LevelDocument::parse(1, kSmallLevelText) == doc);
}

TEST(LevelDocument, NumbersAreWrittenWithAtMostThreeFractionDigits) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},          {-0.0, "0"},      {-0.0004, "0"},   {1.5, "1.5"}, {2.0004, "2"},
        {2.0006, "2.001"}, {-3.25, "-3.25"}, {1e6, "1000000"}, {0.1, "0.1"}, {345.08213, "345.082"},
    };
    for (const Case& c : cases) {
        LevelDocument doc;
        // Only start.x changes, so y stays 0 and the whole Start element can be searched for.
        doc.start.x = c.value;
        const std::string text = doc.write();
        const std::string want = std::string("<Start x=\"") + c.text + "\" y=\"0\"/>";
        EXPECT_NE(text.find(want), std::string::npos) << c.value << " gives " << text;
    }
}

// Each refusal is a std::runtime_error. Its message begins with the level number given to parse, 4
// here, then names the tag and its 1-based position among its siblings, then the attribute.
TEST(LevelDocument, RefusalsNameTheLevelTheElementAndTheAttribute) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"<levelXML><Cars/></levelXML>", "level 4: no <Start>"},
        {"", "level 4: no <Start>"},
        {"<levelXML><Start x=\"1\"/></levelXML>",
         "level 4, <Start> number 1: attribute \"y\" is missing"},
        {"<levelXML><Start x=\"1\" y=\"2\"/><Collision><Ground><Point x=\"1\" y=\"1\"/></Ground>"
         "<Ground><Point x=\"1\" y=\"1\"/><Point x=\"1\"/></Ground></Collision></levelXML>",
         "level 4, <Point> number 2: attribute \"y\" is missing"},
        // Every child of a section is read as its element, and named by its own tag.
        {"<levelXML><Start x=\"1\" y=\"2\"/><Speeds><Speed x=\"1\" y=\"1\" radius=\"5\"/>"
         "<Spede x=\"1\" y=\"1\"/></Speeds></levelXML>",
         "level 4, <Spede> number 2: attribute \"radius\" is missing"},
        {"<levelXML><Start x=\"1\" y=\"2\"/><Pickups><Pickup x=\"1\" y=\"1\" type=\"arrow\" "
         "rotation=\"0\"/></Pickups></levelXML>",
         "level 4, <Pickup> number 1: attribute \"force\" is missing"},
        {"<levelXML><Start x=\"1\" y=\"2\"/><Objects><Object sprite=\"tree\" x=\"1\" y=\"1\" "
         "angle=\"0\" scaleX=\"1\" scaleY=\"101\"/></Objects></levelXML>",
         "level 4, <Object> number 1: attribute \"scaleY\" is \"101\", not a number from -100 to "
         "100"},
    };
    // An empty text and a document without Start both give the same no Start message.
    for (const Case& c : cases) {
        try {
            LevelDocument::parse(4, c.text);
            // Reaching this line means parse accepted a text the case expects it to refuse.
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.message) << c.text;
        }
    }
}

TEST(LevelDocument, WhatTheGameDoesNotReadMayBeLeftOut) {
    // No ids, no art sizes, no force on a star, no fill or slow flags: a hand-made document
    // the game can play.
    const LevelDocument doc = LevelDocument::parse(
        1,
        "<levelXML><Start x=\"1\" y=\"2\"/>"
        "<Cars><Car sprite=\"bird\" x=\"1\" y=\"2\" angle=\"0\" endX=\"3\" endY=\"4\"/></Cars>"
        "<Dangers><Danger x=\"1\" y=\"2\" type=\"bin\" rotation=\"0\"/></Dangers>"
        "<Pickups><Pickup x=\"1\" y=\"2\" type=\"star\" rotation=\"0\"/></Pickups>"
        "<Collision><Ground><Point x=\"1.9\" y=\"-2.9\"/></Ground></Collision>"
        "<Speeds><Speed x=\"1\" y=\"2\" radius=\"51\"/></Speeds></levelXML>");
    // Left-out ids, art sizes and forces read as 0, and left-out fill and slow flags as false.
    EXPECT_EQ(doc.cars.at(0).id, 0);
    EXPECT_EQ(doc.dangers.at(0).width, 0);
    EXPECT_EQ(doc.pickups.at(0).force, 0);
    EXPECT_FALSE(doc.grounds.at(0).filled);
    EXPECT_FALSE(doc.speeds.at(0).slow);
    // Vertices are whole pixels, truncated towards zero as the game's ints are.
    EXPECT_TRUE((doc.grounds.at(0).points == std::vector<LevelDocument::Point>{{1, -2}}));
}

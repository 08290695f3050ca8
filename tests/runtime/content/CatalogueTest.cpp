/*
 * Checks rt::content::Catalogue::parse, which reads a JSON list of symbols against a content
 * directory and throws CatalogueError with a message naming the file and the entry at fault. The
 * fixture wraps each test's symbol entries in {"symbols": [...]}, parses them against a temporary
 * folder holding one SVG, and errorOf turns a failure into its message. The tests cover reading
 * each kind, field validation and limits, cycles and nesting depth between clips, deeply nested
 * JSON, and text that is no catalogue.
 */
#include "runtime/content/Catalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

using rt::content::Catalogue;
using rt::content::CatalogueError;
using rt::content::SymbolKind;

namespace {

// A content directory with one SVG, for catalogues written by the tests.
class CatalogueFixture : public ::testing::Test {
  protected:
    // Every valid entry refers to art/box.svg, so file checks pass; a sound pointing at an SVG is
    // accepted too.
    void SetUp() override {
        std::filesystem::create_directories(dir_ / "art");
        std::ofstream(dir_ / "art" / "box.svg")
            << "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='2'/>";
    }

    // The name "cat.json" is what each error message begins with; it names no file on disk.
    Catalogue parse(const std::string& symbols) {
        return Catalogue::parse("{\"symbols\": [" + symbols + "]}", dir_.path(), "cat.json");
    }
    // Any other exception type escapes and fails the test, and a successful parse yields "no
    // error", so a missing error shows in the comparison.
    std::string errorOf(const std::string& symbols) {
        try {
            parse(symbols);
        } catch (const CatalogueError& e) {
            return e.what();
        }
        return "no error";
    }

    TempFolder dir_{"bmx-catalogue"};
};

// One entry of each of the five kinds; the clip's first frame places the sprite "dot" as a child,
// and its second frame carries a label and a text child.
TEST_F(CatalogueFixture, ReadsEveryKind) {
    Catalogue c = parse(R"(
        {"name": "rock", "kind": "bitmap", "file": "art/box.svg", "width": 4, "height": 2},
        {"name": "dot", "kind": "sprite", "drawing": {"file": "art/box.svg", "x": -2, "y": -1}},
        {"name": "go", "kind": "button", "internal": true, "up": {"file": "art/box.svg"}},
        {"name": "tick", "kind": "sound", "file": "art/box.svg"},
        {"name": "flag", "kind": "clip", "stops": [1], "frames": [
            {"drawing": {"file": "art/box.svg"}, "children": [{"name": "d", "symbol": "dot", "x": 3, "rotation": 90}]},
            {"label": "up", "children": [{"name": "t", "text": {"size": 14, "color": "#ff8000", "text": "hi"}}]}]}
    )");
    ASSERT_EQ(c.symbols().size(), 5u);
    const auto* flag = c.find("flag");
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->kind, SymbolKind::Clip);
    EXPECT_EQ(flag->stops, std::vector<int>{1});
    EXPECT_EQ(flag->frames[0].children[0].x, 3);
    EXPECT_EQ(flag->frames[0].children[0].rotation, 90);
    EXPECT_EQ(flag->frames[1].labels, std::vector<std::string>{"up"});
    // The colour string "#ff8000" becomes the number 0xff8000.
    EXPECT_EQ(flag->frames[1].children[0].text->color, 0xff8000u);
    EXPECT_EQ(c.find("dot")->drawing->x, -2);
    // The button gave only an up state, so its hit state takes the up file.
    EXPECT_EQ(c.find("go")->hit->file, "art/box.svg");  // states default to the up look
    EXPECT_TRUE(c.find("go")->internal);
    EXPECT_EQ(c.find("rock")->width, 4);
    EXPECT_EQ(c.find("nothing"), nullptr);
}

TEST_F(CatalogueFixture, ErrorsNameTheFileAndTheEntry) {
    struct Case {
        const char* symbols;
        const char* message;
    };
    // Messages number frames and unnamed entries from 1, and stops are frame numbers from 1, so
    // stop 2 is out of range for a one-frame clip. Bitmap sizes must be whole numbers from 1 to
    // 8191 with an area of at most 16777215, so 4096 by 4096, which is 16777216, fails by one
    // pixel. A string "4" for width fails as not a number. A 1e400 overflows double and is refused
    // by the JSON parser, yet the message still names the symbol and the key near the fault.
    const Case cases[] = {
        {R"({"name": "a", "kind": "bitmap", "file": "art/none.svg", "width": 4, "height": 2})",
         "cat.json: symbol 'a': missing file 'art/none.svg'"},
        {R"({"name": "a", "kind": "bitmap", "file": "../x.svg", "width": 4, "height": 2})",
         "cat.json: symbol 'a': file '../x.svg' is not a path inside the content directory"},
        {R"({"name": "a", "kind": "sound", "file": "art/box.svg"}, {"name": "a", "kind": "sound", "file": "art/box.svg"})",
         "cat.json: symbol 'a': duplicate name"},
        {R"({"name": "a", "kind": "clip", "frames": [{"children": [{"name": "c", "symbol": "ghost"}]}]})",
         "cat.json: symbol 'a', frame 1, child 'c': unknown symbol 'ghost'"},
        {R"({"name": "a", "kind": "bitmap", "file": "art/box.svg", "width": 4.5, "height": 2})",
         "cat.json: symbol 'a': width and height must be whole numbers from 1 to 8191, at most "
         "16777215 pixels in all"},
        {R"({"name": "a", "kind": "bitmap", "file": "art/box.svg", "width": "4", "height": 2})",
         "cat.json: symbol 'a': 'width' is not a finite number"},
        {R"({"name": "a", "kind": "clip", "frames": [{"children": [{"name": "c", "symbol": "a", "x": "1"}]}]})",
         "cat.json: symbol 'a', frame 1, child 'c': 'x' is not a finite number"},
        {R"({"name": "a", "kind": "clip", "stops": [2], "frames": [{}]})",
         "cat.json: symbol 'a': stop frame 2 is not a frame of the clip"},
        {R"({"name": "a", "kind": "movie", "frames": [{}]})",
         "cat.json: symbol 'a': unknown kind 'movie'"},
        {R"({"name": "a", "kind": "clip", "frames": [{"children": [{"name": "t", "text": {"color": "red"}}]}]})",
         "cat.json: symbol 'a', frame 1, child 't': colour 'red' is not #rrggbb"},
        {R"({"kind": "sound", "file": "art/box.svg"})", "cat.json: entry 1: 'name' is missing"},
        // A number beyond any double fails in the parser, before any entry is read.
        {R"({"name": "a", "kind": "clip", "frames": [{"children": [{"name": "c", "symbol": "a", "x": 1e400}]}]})",
         "cat.json: symbol 'a', near 'x': not valid JSON: [json.exception.out_of_range.406] "
         "number overflow parsing '1e400'"},
        {R"({"name": "a", "kind": "bitmap", "file": "art/box.svg", "width": 1e12, "height": 2})",
         "cat.json: symbol 'a': width and height must be whole numbers from 1 to 8191, at most "
         "16777215 pixels in all"},
        {R"({"name": "a", "kind": "bitmap", "file": "art/box.svg", "width": 4096, "height": 4096})",
         "cat.json: symbol 'a': width and height must be whole numbers from 1 to 8191, at most "
         "16777215 pixels in all"},
        {R"({"name": "a", "kind": "clip", "frames": [{"children": [{"name": "t", "text": {"size": 1e12}}]}]})",
         "cat.json: symbol 'a', frame 1, child 't': text size must be above 0 and at most 1000 "
         "pixels"},
        {R"({"name": "a", "kind": "clip", "frames": [{"children": [{"name": "t", "text": {"width": 1e12}}]}]})",
         "cat.json: symbol 'a', frame 1, child 't': text box must be positive and no larger than "
         "a bitmap may be"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(errorOf(c.symbols), c.message) << c.symbols;
    }
}

// Builds a one-frame clip with a child named "c" for each symbol held; an empty list gives an
// empty children array.
std::string clip(const std::string& name, const std::vector<std::string>& holds) {
    std::string children;
    for (const std::string& child : holds)
        children += std::string(children.empty() ? "" : ", ") + R"({"name": "c", "symbol": ")" +
                    child + "\"}";
    return R"({"name": ")" + name + R"(", "kind": "clip", "frames": [{"children": [)" + children +
           "]}]}";
}

// clip0 holds clip1 ... holds clip<n - 1>.
std::string chainOfClips(int n) {
    // Clip i holds clip i + 1, and the last clip holds nothing.
    std::string symbols;
    for (int i = 0; i < n; ++i) {
        std::vector<std::string> holds;
        if (i + 1 < n)
            holds.push_back("clip" + std::to_string(i + 1));
        symbols += std::string(i ? ", " : "") + clip("clip" + std::to_string(i), holds);
    }
    return symbols;
}

// Each case expects the exact message, so the order of the ring and the clip it starts from
// matter.
TEST_F(CatalogueFixture, RefusesClipsThatHoldOneAnotherInACycle) {
    struct Case {
        std::string symbols;
        const char* message;
    };
    // For chainOfClips(40), clip7 to clip39 is 39 - 7 + 1 = 33 levels, one over the limit of 32.
    const Case cases[] = {
        {clip("a", {"b"}) + ", " + clip("b", {"a"}), "cat.json: clips form a cycle: a -> b -> a"},
        // Only the ring is named, not the clip that leads into it.
        {clip("x", {"a"}) + ", " + clip("a", {"b"}) + ", " + clip("b", {"c"}) + ", " +
             clip("c", {"x2", "a"}) + ", " + clip("x2", {}),
         "cat.json: clips form a cycle: a -> b -> c -> a"},
        // 33 levels: the 8th clip from the top is the first to hold 33.
        {chainOfClips(40), "cat.json: symbol 'clip7': clips are nested more than 32 deep"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(errorOf(c.symbols), c.message) << c.symbols;
    }
    // A clip held twice by one parent and again by another is no cycle; 32 levels are allowed.
    EXPECT_NO_THROW(parse(clip("top", {"mid", "leaf"}) + ", " + clip("mid", {"leaf", "leaf"}) +
                          ", " + clip("leaf", {})));
    // A chain of exactly 32 clips is at the limit and parses in full.
    EXPECT_EQ(parse(chainOfClips(32)).symbols().size(), 32u);
}

TEST_F(CatalogueFixture, RefusesDeeplyNestedTextWithoutWalkingIt) {
    const int depth = 200'000;
    // 200000 opening brackets then as many closing ones, 400000 characters in all, under the
    // "stops" key.
    const std::string nested = std::string(depth, '[') + std::string(depth, ']');
    EXPECT_EQ(errorOf(R"({"name": "a", "kind": "clip", "frames": [{}], "stops": )" + nested + "}"),
              "cat.json: symbol 'a', near 'stops': values are nested more than 32 deep");
}

// Unterminated JSON, a document without a "symbols" key, and loading a path that does not exist
// all end in CatalogueError.
TEST_F(CatalogueFixture, RejectsTextThatIsNotACatalogue) {
    EXPECT_THROW(Catalogue::parse("{\"symbols\": [", dir_.path(), "cat.json"), CatalogueError);
    EXPECT_THROW(Catalogue::parse("{\"things\": []}", dir_.path(), "cat.json"), CatalogueError);
    // load takes a path instead of text.
    EXPECT_THROW(Catalogue::load(dir_ / "missing"), CatalogueError);
}

}  // namespace

#include "runtime/content/Catalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using rt::content::Catalogue;
using rt::content::CatalogueError;
using rt::content::SymbolKind;

namespace {

// A content directory with one SVG, for catalogues written by the tests.
class CatalogueFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ =
            std::filesystem::temp_directory_path() /
            ("bmx_catalogue_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_ / "art");
        std::ofstream(dir_ / "art" / "box.svg")
            << "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='2'/>";
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    Catalogue parse(const std::string& symbols) {
        return Catalogue::parse("{\"symbols\": [" + symbols + "]}", dir_, "cat.json");
    }
    std::string errorOf(const std::string& symbols) {
        try {
            parse(symbols);
        } catch (const CatalogueError& e) {
            return e.what();
        }
        return "no error";
    }

    std::filesystem::path dir_;
};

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
    EXPECT_EQ(flag->frames[1].children[0].text->color, 0xff8000u);
    EXPECT_EQ(c.find("dot")->drawing->x, -2);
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
         "cat.json: symbol 'a': width and height must be whole numbers from 1 to 8191"},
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
    };
    for (const Case& c : cases) {
        EXPECT_EQ(errorOf(c.symbols), c.message) << c.symbols;
    }
}

TEST_F(CatalogueFixture, RejectsTextThatIsNotACatalogue) {
    EXPECT_THROW(Catalogue::parse("{\"symbols\": [", dir_, "cat.json"), CatalogueError);
    EXPECT_THROW(Catalogue::parse("{\"things\": []}", dir_, "cat.json"), CatalogueError);
    EXPECT_THROW(Catalogue::load(dir_ / "missing"), CatalogueError);
}

}  // namespace

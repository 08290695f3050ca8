// The symbol classes are generated from the catalogue by game/symbols/GenerateSymbols.cmake.
// The game's own catalogue runs through it at every build; these cases feed it small catalogues
// to reach what that content does not: entries it must refuse, and child accessor types.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

class SymbolGenerator : public ::testing::Test {
  protected:
    // Runs the generator on {"symbols": [symbols]}; returns its exit status and keeps its output
    // with every run of white space made one space (CMake wraps its messages at a width).
    int generate(const std::string& symbols) {
        std::ofstream(dir_ / "catalogue.json") << "{\"symbols\": [" << symbols << "]}";
        const std::string command =
            std::string(BMX_CMAKE_COMMAND) + " -DCATALOGUE=" + (dir_ / "catalogue.json").string() +
            " -DOUT=" + (dir_ / "out").string() + " -P " + BMX_SOURCE_DIR +
            "/game/symbols/GenerateSymbols.cmake > " + (dir_ / "log").string() + " 2>&1";
        int status = std::system(command.c_str());
        std::istringstream words(read(dir_ / "log"));
        log_.clear();
        for (std::string word; words >> word;)
            log_ += (log_.empty() ? "" : " ") + word;
        return status;
    }
    std::string generated(const std::string& file) {
        return read(dir_ / "out" / "game" / "symbols" / file);
    }
    static std::string read(const fs::path& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    TempFolder dir_{"bmx-symbolgen"};
    std::string log_;
};

TEST_F(SymbolGenerator, RefusesEntriesThatCannotBecomeClassesNamingThem) {
    const struct {
        const char* symbols;
        const char* message;
    } cases[] = {
        {R"({"name": "rock", "kind": "stone"})", "symbol 'rock' has kind 'stone'"},
        {R"({"kind": "clip"})", "symbol 0 has no name"},
        {R"({"name": "bin", "kind": "clip"}, {"name": "bin", "kind": "sound"})",
         "symbol 'bin' is listed twice"},
        {R"({"name": "rail", "kind": "bitmap", "width": 44})",
         "bitmap 'rail' needs a whole width and height above 0"},
        {R"({"name": "rail", "kind": "bitmap", "width": 44, "height": 0})",
         "bitmap 'rail' needs a whole width and height above 0"},
        {R"({"name": "hut", "kind": "clip", "frames": [{"children": [{"name": "hit", "symbol": "box"}]}]})",
         "clip 'hut' places 'hit' as symbol 'box', which is not listed"},
        {R"({"name": "hut", "kind": "clip", "frames": [{"children": [{"name": "hit", "symbol": "s"}]}]},
            {"name": "s", "kind": "sound"})",
         "clip 'hut' places 'hit' as sound 's'"},
    };
    for (const auto& c : cases) {
        EXPECT_NE(generate(c.symbols), 0) << c.symbols;
        EXPECT_NE(log_.find(c.message), std::string::npos) << c.symbols << "\n" << log_;
        EXPECT_NE(log_.find("catalogue.json"), std::string::npos) << log_;
    }
}

// A named child's accessor has the type of what is placed under that name on every frame; where
// frames place different kinds, the common display object type.
TEST_F(SymbolGenerator, TypesChildAccessorsByWhatTheFramesPlace) {
    ASSERT_EQ(generate(R"(
        {"name": "box", "kind": "clip", "internal": true},
        {"name": "pic", "kind": "bitmap", "width": 4, "height": 2},
        {"name": "panel", "kind": "clip", "frames": [
            {"children": [{"name": "label", "text": {"text": "hi"}}, {"name": "swap", "symbol": "box"},
                          {"name": "art", "symbol": "pic"}, {"symbol": "box"}]},
            {"children": [{"name": "swap", "symbol": "pic"}, {"name": "not-a-name", "symbol": "box"}]}]})"),
              0)
        << log_;
    const std::string clips = generated("ClipSymbols.h");
    EXPECT_NE(clips.find("std::shared_ptr<rt::TextField> label() const;"), std::string::npos);
    EXPECT_NE(clips.find("std::shared_ptr<rt::Bitmap> art() const;"), std::string::npos);
    EXPECT_NE(clips.find("std::shared_ptr<rt::DisplayObject> swap() const;"), std::string::npos);
    EXPECT_NE(clips.find("#include \"runtime/display/DisplayObject.h\""), std::string::npos);
    EXPECT_EQ(clips.find("not-a-name"), std::string::npos);
    EXPECT_EQ(clips.find("class box"), std::string::npos) << "internal entries are no classes";
}

}  // namespace

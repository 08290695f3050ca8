// The layers the build keeps: the real tree obeys them, and a small tree with one wrong include
// of each kind shows that the check catches exactly those.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/layers/IncludeRules.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Turns violations into their printed form, so they can be sorted and compared as plain strings.
std::vector<std::string> texts(const std::vector<layers::Violation>& violations) {
    std::vector<std::string> out;
    for (const auto& violation : violations)
        out.push_back(violation.text());
    return out;
}

TEST(IncludeRules, SourceTreeKeepsItsLayers) {
    // Headers written by the build live under the binary directory, so that folder is passed as a
    // generated root; without it, every include of a generated header would be reported as
    // missing.
    const std::vector<std::filesystem::path> generated = {BMX_BINARY_DIR "/game/generated"};
    for (const auto& violation : layers::checkIncludes(BMX_SOURCE_DIR, {}, generated))
        ADD_FAILURE() << violation.text();
}

// A source tree in a fresh temporary folder, removed with everything in it at the end.
class FixtureTree {
  public:
    // A file whose lines are `#include "..."` of each header.
    void file(const std::string& path, const std::vector<std::string>& includes = {}) {
        // Creates any missing parent folders, so a file can be planted at any depth.
        fs::create_directories((root_ / path).parent_path());
        std::ofstream out(root_ / path);
        out << "#pragma once\n";
        for (const std::string& header : includes)
            out << "#include \"" << header << "\"\n";
    }
    const fs::path& root() const { return root_.path(); }

  private:
    TempFolder root_{"bmx-layers"};
};

// Each wrong include below is expected to yield exactly one report. Both lists are sorted before
// comparing, so the stale exception, which checkIncludes appends last, lands among the others.
TEST(IncludeRules, FixtureTreeReportsEachWrongIncludeOnce) {
    FixtureTree tree;
    // Headers that the files below include.
    for (const char* header :
         {"runtime/core/Clock.h", "runtime/display/Sprite.h", "runtime/backend/headless/Sink.h",
          "runtime/extension/NativeExtension.h", "runtime/extension/Context.h",
          "extension/facade/Facade.h", "extension/native/Table.h", "device/View.h",
          "game/level/Data.h", "game/ride/Rider.h", "game/app/Screen.h"})
        tree.file(header);

    // Allowed: nothing is reported for these.
    tree.file("runtime/backend/headless/Loop.cpp", {"runtime/display/Sprite.h"});
    // game/objects (rank 4) includes ride (3) and level (0), both below it, plus the runtime,
    // which the game rule allows.
    tree.file("game/objects/Thing.cpp",
              {"game/ride/Rider.h", "game/level/Data.h", "runtime/display/Sprite.h"});
    tree.file("game/app/Flow.cpp", {"extension/facade/Facade.h", "game/app/Screen.h"});
    // The native side may include the one runtime header named in its rule and anything under
    // device/.
    tree.file("extension/native/Native.cpp",
              {"runtime/extension/NativeExtension.h", "device/View.h"});
    // app/ lies under no layer folder, so it may include a backend and the game alike.
    tree.file("app/main.cpp", {"runtime/backend/headless/Sink.h", "game/app/Screen.h"});
    // Neither nowhere.h include is reported, because the dot folder and the folder holding
    // CMakeCache.txt are not scanned.
    tree.file(".hidden/Old.cpp", {"nowhere.h"});
    tree.file("build/release/CMakeCache.txt");
    tree.file("build/release/gen/Made.cpp", {"nowhere.h"});

    // One wrong include of each kind.
    tree.file("runtime/core/Loop.cpp", {"runtime/core/Clock.h", "runtime/display/Sprite.h"});
    // This file falls under the "runtime/" rule, whose mayNot keeps out runtime/backend/.
    tree.file("runtime/display/Sprite.cpp", {"runtime/backend/headless/Sink.h"});
    tree.file("runtime/display/Label.cpp", {"game/app/Screen.h"});
    tree.file("game/ride/Rider.cpp", {"game/app/Screen.h"});
    // runtime/ covers this header, but the game's mayNot excludes runtime/backend/; the header
    // lies outside game/, so there is no order break.
    tree.file("game/ride/Screen.cpp", {"runtime/backend/headless/Sink.h"});
    // The game's may lists only the extension's facade and signals folders, not extension/native/.
    tree.file("game/app/Ads.cpp", {"extension/native/Table.h"});
    // junk has no rank in the game's folder order, so the include breaks the order even though the
    // layer rule allows it.
    tree.file("game/junk/Stray.cpp", {"game/level/Data.h"});
    tree.file("extension/facade/Facade.cpp", {"game/level/Data.h"});
    // The longer folder extension/native/ takes precedence over extension/, and its rule allows
    // only NativeExtension.h from the runtime.
    tree.file("extension/native/Call.cpp", {"runtime/extension/Context.h"});
    tree.file("device/View.cpp", {"extension/facade/Facade.h"});
    // tools/ has no layer rule, so only the existence check applies, and Gone.h is never planted.
    tree.file("tools/Gen.cpp", {"game/level/Gone.h"});
    // Tolerated: its break is let through; the second one breaks nothing, so it is reported.
    tree.file("runtime/core/Old.cpp", {"runtime/display/Sprite.h"});
    tree.file("runtime/core/Fine.cpp", {"runtime/core/Clock.h"});

    const std::string core =
        "runtime/core is the runtime's ground floor: it includes only "
        "runtime/core";
    const std::string runtime =
        "the runtime knows no game, extension or device class, and backends are chosen by the "
        "executable";
    const std::string game =
        "the game knows the runtime and the extension's facade and signals, no backend or device";
    const std::string order =
        " in the game's folder order (level, symbols, sound, ride, objects, app)";
    std::vector<std::string> expected = {
        "device/View.cpp:2: device/View.cpp may not include extension/facade/Facade.h (the device "
        "platform knows the runtime, not the game, the extension or a backend)",
        "extension/facade/Facade.cpp:2: extension/facade/Facade.cpp may not include "
        "game/level/Data.h (the extension knows the runtime and never the game, a backend or the "
        "device platform)",
        "extension/native/Call.cpp:2: extension/native/Call.cpp may not include "
        "runtime/extension/Context.h (the extension's native side knows the device platform and "
        "the runtime's native-extension interface, nothing of the game)",
        "game/app/Ads.cpp:2: game/app/Ads.cpp may not include extension/native/Table.h (" + game +
            ")",
        "game/junk/Stray.cpp:2: game/junk/Stray.cpp may not include game/level/Data.h "
        "(game/junk has no place" +
            order + ")",
        "game/ride/Rider.cpp:2: game/ride/Rider.cpp may not include game/app/Screen.h (game/app "
        "comes above game/ride" +
            order + ")",
        "game/ride/Screen.cpp:2: game/ride/Screen.cpp may not include "
        "runtime/backend/headless/Sink.h (" +
            game + ")",
        "runtime/core/Fine.cpp: listed as an exception but breaks no rule; drop it",
        "runtime/core/Loop.cpp:3: runtime/core/Loop.cpp may not include runtime/display/Sprite.h "
        "(" +
            core + ")",
        "runtime/display/Label.cpp:2: runtime/display/Label.cpp may not include "
        "game/app/Screen.h (" +
            runtime + ")",
        "runtime/display/Sprite.cpp:2: runtime/display/Sprite.cpp may not include "
        "runtime/backend/headless/Sink.h (" +
            runtime + ")",
        "tools/Gen.cpp:2: tools/Gen.cpp may not include game/level/Gone.h (no such file under the "
        "source root)",
    };
    // Sorted to match the sorted found list, regardless of the order in which the strings are
    // written above.
    std::sort(expected.begin(), expected.end());

    auto found = texts(
        layers::checkIncludes(tree.root(), {"runtime/core/Old.cpp", "runtime/core/Fine.cpp"}));
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, expected);
}

}  // namespace

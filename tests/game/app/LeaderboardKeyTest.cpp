// The L key on a device: the game's leaderboard call, after signing the player in when needed.
#include "game/app/LeaderboardKey.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "extension/facade/GCExtension.h"
#include "game/app/Main.h"
#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Stage.h"
#include "runtime/ui/Keyboard.h"
#include "tests/extension/facade/FixtureExtension.h"
#include "tests/support/TempFolder.h"

namespace {

using ext::GCExtension;
using fixture::FixtureExtension;
using Names = std::vector<std::string>;

rt::RuntimeOptions onDevice(const std::filesystem::path& dir) {
    rt::RuntimeOptions o;
    o.dataDir = dir;
    o.device = true;
    return o;
}

class LeaderboardKeyTest : public ::testing::Test {
  protected:
    LeaderboardKeyTest() : runtime_(onDevice(dir_.path())) {}

    void SetUp() override {
        rt::setTraceSink([](const std::string&) {});
        FixtureExtension::standIn();
        FixtureExtension::reset();
        Main::ensureClassInitialized();
        Main::isDebug = false;  // a device: the extension is there, through the fixture
        GCExtension::init();
        FixtureExtension::calls.clear();
        openLeaderboardOnKey(stage_);
    }

    void TearDown() override {
        GCExtension::dispose();
        rt::setTraceSink(nullptr);
    }

    // The sign-in and screen calls since the last look, as "name(arg,...)" (queries left out).
    static Names takeCalls() {
        Names out;
        for (const auto& c : FixtureExtension::calls) {
            if (!c.name.starts_with("authenticate") && !c.name.starts_with("showStandard"))
                continue;
            std::string text = c.name + "(";
            for (std::size_t i = 0; i < c.args.size(); ++i) {
                if (i > 0)
                    text += ",";
                text += c.args[i].toString();
            }
            out.push_back(text + ")");
        }
        FixtureExtension::calls.clear();
        return out;
    }

    void press(std::uint32_t key) {
        stage_.injectKeyDown(key);
        stage_.injectKeyUp(key);
    }

    TempFolder dir_{"bmx-board-key"};
    rt::Runtime runtime_;
    rt::Stage stage_;
};

TEST_F(LeaderboardKeyTest, TheKeySignsInFirstThenShowsTheGamesBoard) {
    const std::string board = "showStandardLeaderboardWithCategory(" + Main::boardName + ")";
    press(rt::Keyboard::P);  // another key: nothing
    EXPECT_EQ(takeCalls(), Names{});

    press(rt::Keyboard::L);
    EXPECT_EQ(takeCalls(), Names{"authenticateLocalPlayer()"});
    ASSERT_EQ(FixtureExtension::send("LocalPlayerAuthenticated"), FRE_OK);
    runtime_.mainQueue().drain();
    EXPECT_EQ(takeCalls(), Names{board});

    // Signed in: the board at once, and the sign-in's one-shot listener is gone.
    press(rt::Keyboard::L);
    EXPECT_EQ(takeCalls(), Names{board});
    ASSERT_EQ(FixtureExtension::send("LocalPlayerAuthenticated"), FRE_OK);
    runtime_.mainQueue().drain();
    EXPECT_EQ(takeCalls(), Names{});
}

}  // namespace

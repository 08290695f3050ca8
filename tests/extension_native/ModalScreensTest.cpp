// Every screen the device shows modally over the game takes the touches that fall on it, on an
// empty spot too: the game below hears nothing while it shows.
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "device/ads/AdPage.h"
#include "extension/native/FlashSKStoreProductViewController.h"
#include "runtime/backend/headless/HeadlessBackend.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/events/MouseEvent.h"
#include "tests/extension_native/MoreAppsFixture.h"

namespace native_test {
namespace {

class ModalScreensTest : public MoreAppsTest {
  public:
    // What the table's cases open the screens with.
    using MoreAppsTest::manager;
    using NativeTest::call;
    dev::ads::AdPageHost adPages;

  protected:
    // Clicks at a stage point as a scripted run does; answers what the game heard.
    std::vector<std::string> clickOnStage(double x, double y) {
        rt::Stage stage;
        auto game = stage.addChild(std::make_shared<rt::Sprite>());
        game->graphics().beginFill(0x00ff00);
        game->graphics().drawRect(0, 0, 800, 480);
        std::vector<std::string> heardByGame;
        for (const auto* type : {rt::MouseEvent::MOUSE_DOWN, rt::MouseEvent::CLICK}) {
            game->addEventListener(
                type, [&heardByGame, type](rt::Event&) { heardByGame.push_back(type); });
        }
        std::istringstream script("1 click " + std::to_string(x) + " " + std::to_string(y));
        rt::HeadlessOptions options;
        options.input = rt::InputScript::parse(script, "taps.txt");
        options.frames = 1;
        rt::HeadlessBackend(*runtime, stage, options).run();
        return heardByGame;
    }
};

struct ModalCase {
    const char* name;
    std::function<void(ModalScreensTest&)> open;
    // An empty spot of the screen, in stage coordinates (the 480 x 320 phone's points * 5/3).
    double x, y;
};

TEST_F(ModalScreensTest, AnEmptySpotOfEveryModalScreenKeepsTheTapFromTheGame) {
    const ModalCase cases[] = {
        {"server dialog",
         [](ModalScreensTest& t) {
             t.manager().showDialog("Update", "New levels", "OK", "Later", "itms-apps://x",
                                    std::nullopt);
         },
         30, 30},
        {"loading alert", [](ModalScreensTest& t) { t.manager().showLoading(); }, 30, 450},
        {"store page",
         [](ModalScreensTest& t) {
             t.manager().showAppStore(
                 std::make_shared<ext::native::FlashSKStoreProductViewController>());
         },
         400, 400},
        {"ad page",
         [](ModalScreensTest& t) {
             t.adPages.open(
                 "AdMob", std::nullopt, nullptr, [] {}, [] {});
         },
         400, 400},
        {"more-apps sheet", [](ModalScreensTest& t) { t.manager().showMoreApps(); }, 780, 460},
        // The title bar and a row of the standard screens.
        {"leaderboard", [](ModalScreensTest& t) { t.call("showStandardLeaderboard"); }, 30, 30},
        {"leaderboard row", [](ModalScreensTest& t) { t.call("showStandardLeaderboard"); }, 400,
         280},
        {"achievements", [](ModalScreensTest& t) { t.call("showStandardAchievements"); }, 400, 280},
    };
    for (const ModalCase& c : cases) {
        SCOPED_TRACE(c.name);
        startSheet();
        // Without anything shown, the spot is the game's.
        EXPECT_EQ(clickOnStage(c.x, c.y), (std::vector<std::string>{"mouseDown", "click"}));
        c.open(*this);
        step(30);
        EXPECT_EQ(clickOnStage(c.x, c.y), std::vector<std::string>{});
        TearDown();
        adPages = {};
        SetUp();
    }
}

}  // namespace
}  // namespace native_test

/*
 * Checks Main's state right after start-up through AppFixture, whose start() builds Main on the
 * fixture's stage and returns it. The tests then read Main's statics (debug flag, language,
 * timers, ads) and its own state (screens, level, top scores, projection, sound).
 * ExistingTimersAreKept first sets up the statics itself and plants a timer, so that start-up
 * meets one that already exists. Sounds are checked by counting plays of a named sound with
 * plays().
 */
#include "game/app/MAINMENU.h"
#include "game/app/Molvi.h"
#include "game/sound/soundHandler.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/StageScaleMode.h"
#include "runtime/utils/Timer.h"
#include "tests/game/app/AppFixture.h"

namespace {

using MainTest = AppFixture;

// A desktop start-up runs in debug mode. The update timer fires every 5000 ms and the ad timer
// every 1000 ms, both running, and the menu is Main's only child.
TEST_F(MainTest, DesktopStartUpShowsTheMenuAndStartsTimersWithoutTheExtension) {
    Main& main = start();
    EXPECT_TRUE(Main::isDebug);
    EXPECT_EQ(Main::lang, "en");
    EXPECT_EQ(Main::version, "1.0");
    // In debug mode no device memory is read, so the value stays 0.
    EXPECT_EQ(Main::totalMemory, 0u);
    EXPECT_EQ(Main::Gstage, stage_.get());
    EXPECT_EQ(stage_->scaleMode(), rt::StageScaleMode::EXACT_FIT);
    EXPECT_NE(Main::ads, nullptr);
    ASSERT_NE(Main::updateTimer, nullptr);
    ASSERT_NE(Main::adTimer, nullptr);
    EXPECT_EQ(Main::updateTimer->delay(), 5000);
    EXPECT_EQ(Main::adTimer->delay(), 1000);
    EXPECT_TRUE(Main::updateTimer->running());
    EXPECT_TRUE(Main::adTimer->running());
    EXPECT_EQ(main.numChildren(), 1);
    EXPECT_NE(std::dynamic_pointer_cast<MAINMENU>(top()), nullptr);
    EXPECT_EQ(main.level, 0);
    // The top score list has 15 entries, rising from 3800 at the front to 19800 at the back.
    EXPECT_EQ(main.topscoreList.size(), 15u);
    EXPECT_EQ(main.topscoreList.front(), 3800);
    EXPECT_EQ(main.topscoreList.back(), 19800);
    EXPECT_EQ(plays("gameMusic"), 1);
}

TEST_F(MainTest, ExistingTimersAreKept) {
    auto existing = std::make_shared<rt::Timer>(5000);
    // The statics are set up before the planted timer is assigned, so their set-up cannot
    // overwrite it; start() must then reuse it as is.
    Main::ensureClassInitialized();
    Main::updateTimer = existing;
    start();
    EXPECT_EQ(Main::updateTimer, existing);
    EXPECT_FALSE(existing->running());  // not started a second time either
    EXPECT_NE(Main::adTimer, nullptr);
}

TEST_F(MainTest, KeyboardFocusStaysWithTheStage) {
    start();
    // Focus counts as kept when the stage has none or holds it itself. Even after another sprite
    // takes focus, it must end up back there.
    EXPECT_TRUE(stage_->focus() == nullptr || stage_->focus() == stage_.get());
    auto other = stage_->addChild(std::make_shared<rt::Sprite>());
    stage_->setFocus(other.get());
    EXPECT_TRUE(stage_->focus() == nullptr || stage_->focus() == stage_.get());
}

TEST_F(MainTest, PuttingMainOnTheStageSetsThePerspectiveProjection) {
    Main& main = start();
    ASSERT_TRUE(main.hasPerspectiveProjection());
    EXPECT_EQ(main.perspectiveProjection().fieldOfView, 55);
    EXPECT_EQ(main.perspectiveProjection().projectionCenter.x, 275);
    EXPECT_EQ(main.perspectiveProjection().projectionCenter.y, 200);
}

// playSound forwards to the sound handler while unmuted. After toggleMute the same call plays
// nothing, so the count stays at 1.
TEST_F(MainTest, SoundPassThroughAndMute) {
    Main& main = start();
    main.playSound(soundHandler::TOKEN);
    EXPECT_EQ(plays("token_snd"), 1);
    EXPECT_FALSE(main.mute());
    main.toggleMute();
    EXPECT_TRUE(main.mute());
    main.playSound(soundHandler::TOKEN);
    EXPECT_EQ(plays("token_snd"), 1);
}

}  // namespace

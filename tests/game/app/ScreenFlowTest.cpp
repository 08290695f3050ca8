/*
 * Drives the screens the way a player would, with clicks on buttons and frame ticks through
 * AppFixture. After each step it checks which screens hang under Main (only<T>, screens<T>, top())
 * and what Main records in level, levelMax and medalData. The helpers chain the common paths:
 * playLevel goes from the menu through the level select to a play screen, and finishRide ends a
 * ride and ticks past its countdown. Click sounds are counted to show which buttons make one.
 */
#include "game/app/GAMEOVER.h"
#include "game/app/GAMESCREEN.h"
#include "game/app/LEVELSELECT.h"
#include "game/app/MAINMENU.h"
#include "game/app/PAUSESCREEN.h"
#include "game/app/RESULT.h"
#include "game/app/level_mc.h"
#include "tests/game/app/AppFixture.h"

namespace {

class ScreenFlowTest : public AppFixture {
  protected:
    // The pause screen of the play screen (a child of it, not of Main).
    static std::shared_ptr<PAUSESCREEN> pauseOf(const GAMESCREEN& game) {
        // Searches only the play screen's own children and returns null when no pause screen has
        // been added.
        for (const auto& child : game.children()) {
            if (auto p = std::dynamic_pointer_cast<PAUSESCREEN>(child))
                return p;
        }
        return nullptr;
    }

    // From the menu into level index i.
    std::shared_ptr<GAMESCREEN> playLevel(int i) {
        click(*only<MAINMENU>()->play_but);
        // at() throws for an index outside the button list rather than reading past it.
        click(*only<LEVELSELECT>()->levelButtons().at(i));
        return only<GAMESCREEN>();
    }

    // Lets the ride end at the finish and the 40-frame countdown run out.
    void finishRide(GAMESCREEN& game) {
        game.finish();
        // 45 ticks leave 5 to spare beyond the 40-frame countdown, so the result screen is up
        // afterwards.
        tick(45);
    }
};

// Each move between menu and level select removes the old screen, so Main's child count stays 1.
// Only the menu's play button makes a click sound.
TEST_F(ScreenFlowTest, MenuAndLevelSelectReplaceEachOtherWithOneScreenAtATime) {
    start();
    click(*only<MAINMENU>()->play_but);
    EXPECT_EQ(plays("click_snd"), 1);
    EXPECT_TRUE(screens<MAINMENU>().empty());
    EXPECT_EQ(main_->numChildren(), 1);
    EXPECT_NE(std::dynamic_pointer_cast<LEVELSELECT>(top()), nullptr);

    click(*only<LEVELSELECT>()->back_but);  // no sound
    EXPECT_EQ(plays("click_snd"), 1);
    EXPECT_EQ(main_->numChildren(), 1);
    EXPECT_NE(std::dynamic_pointer_cast<MAINMENU>(top()), nullptr);

    click(*only<MAINMENU>()->play_but);
    EXPECT_EQ(main_->numChildren(), 1);
    EXPECT_EQ(screens<LEVELSELECT>().size(), 1u);
}

TEST_F(ScreenFlowTest, MoreGamesLeavesTheMenuInPlaceWithoutSound) {
    start();
    auto menu = only<MAINMENU>();
    click(*menu->moregame_but);
    EXPECT_EQ(only<MAINMENU>(), menu);
    EXPECT_EQ(plays("click_snd"), 0);
}

// For each levelMax, buttons 0..levelMax are open (frame 2, number text i+1) and the rest are
// locked (frame 1, no text); levelMax 15 opens all 15. The buttons form a grid of 5 columns:
// button 7 is column 2, row 1, so x = 2*133+143.5 = 409.5 and y = 114+78.5 = 192.5.
TEST_F(ScreenFlowTest, LevelButtonsAreLockedAboveLevelMax) {
    Main& main = start();
    for (int levelMax : {0, 6, 14, 15}) {
        SCOPED_TRACE(levelMax);
        main.levelMax = levelMax;
        main.initLevelSelect();
        auto select = screens<LEVELSELECT>().back();
        const auto& buttons = select->levelButtons();
        ASSERT_EQ(buttons.size(), 15u);
        for (int i = 0; i < 15; ++i) {
            const bool open = i <= levelMax;
            EXPECT_EQ(buttons[i]->currentFrame(), open ? 2 : 1) << i;
            EXPECT_EQ(buttons[i]->num_txt != nullptr, open) << i;
            if (open) {
                EXPECT_EQ(buttons[i]->num_txt->text(), std::to_string(i + 1));
            }
            EXPECT_DOUBLE_EQ(buttons[i]->x(), (i % 5) * 133 + 143.5);
            EXPECT_DOUBLE_EQ(buttons[i]->y(), (i / 5) * 114 + 78.5);
        }
        // Each pass destroys its screen, so the next pass reads a fresh one through back().
        select->destroy();
    }
    // A tap on a locked button does nothing.
    main.levelMax = 0;
    main.initLevelSelect();
    auto select = screens<LEVELSELECT>().back();
    // With levelMax 0 only button 0 is open, so button 1 is a locked one.
    click(*select->levelButtons()[1]);
    EXPECT_EQ(top(), select);
    EXPECT_TRUE(screens<GAMESCREEN>().empty());
}

// The three flags of medalData[1] map, in order, to no-crash, top score and all-collected. The
// same flags must show on the level button, on the pause screen of that level and on the result
// screen.
TEST_F(ScreenFlowTest, MedalsShowOnLevelButtonPauseScreenAndResult) {
    Main& main = start();
    main.levelMax = 3;
    main.medalData[1] = {true, false, true};
    click(*only<MAINMENU>()->play_but);
    auto button = only<LEVELSELECT>()->levelButtons()[1];
    EXPECT_TRUE(button->nocrash_sml_mc->visible());
    EXPECT_FALSE(button->score_sml_mc->visible());
    EXPECT_TRUE(button->collect_sml_mc->visible());
    EXPECT_FALSE(only<LEVELSELECT>()->levelButtons()[0]->nocrash_sml_mc->visible());

    click(*button);
    EXPECT_EQ(main.level, 1);
    auto pause = pauseOf(*only<GAMESCREEN>());
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(pause->nocrash_mc->visible());
    EXPECT_FALSE(pause->topscore_mc->visible());
    EXPECT_TRUE(pause->allcollect_mc->visible());

    // initResult is called directly and reads the medals of main.level, which the level button set
    // to 1.
    main.initResult();
    auto result = screens<RESULT>().back();
    EXPECT_TRUE(result->nocrash_mc->visible());
    EXPECT_FALSE(result->topscore_mc->visible());
    EXPECT_TRUE(result->allcollect_mc->visible());
}

TEST_F(ScreenFlowTest, MenuToLevelPauseRetryResultAndNext) {
    Main& main = start();
    auto game = playLevel(0);
    EXPECT_EQ(main.level, 0);
    EXPECT_EQ(plays("click_snd"), 2);  // menu play, level button
    // A few frames run so the ride is under way before the pause.
    tick(3);

    click(*game->pause_but);
    auto pause = pauseOf(*game);
    ASSERT_TRUE(pause && pause->visible());
    const int clicksBefore = plays("click_snd");
    click(*pause->retry_but);
    // Exactly one click: the old pause screen's, as the old play screen goes.
    EXPECT_EQ(plays("click_snd"), clicksBefore + 1);
    auto retried = only<GAMESCREEN>();
    // Retry builds a new play screen and detaches the old one from its parent.
    EXPECT_NE(retried, game);
    EXPECT_EQ(game->parent(), nullptr);

    finishRide(*retried);
    auto result = only<RESULT>();
    EXPECT_TRUE(screens<GAMESCREEN>().empty());
    // Finishing level index 0 raises levelMax to 1, which opens the second button.
    EXPECT_EQ(main.levelMax, 1);
    EXPECT_TRUE(main.medalData[0][0]);  // a retry is a new play: no crash in it

    click(*result->next_but);
    EXPECT_EQ(main.level, 1);
    EXPECT_TRUE(screens<RESULT>().empty());
    EXPECT_EQ(screens<GAMESCREEN>().size(), 1u);
}

TEST_F(ScreenFlowTest, PauseLevelSelectAndResultButtonsLeadOn) {
    Main& main = start();
    auto game = playLevel(0);
    click(*game->pause_but);
    click(*pauseOf(*game)->level_but);
    EXPECT_EQ(only<LEVELSELECT>(), top());
    EXPECT_TRUE(screens<GAMESCREEN>().empty());

    main.initResult();
    // The result was built over the level select; removing the level select leaves the result as
    // the only screen to click.
    only<LEVELSELECT>()->destroy();
    click(*only<RESULT>()->retry_but);
    EXPECT_EQ(only<GAMESCREEN>(), top());
    EXPECT_EQ(main.level, 0);

    main.initResult();
    click(*only<RESULT>()->level_but);
    EXPECT_EQ(only<LEVELSELECT>(), top());
}

// Index 14 is the last of the 15 levels, so next has no level to go to: level stays 14 and the
// level select appears instead of a play screen.
TEST_F(ScreenFlowTest, NextAfterTheLastLevelGoesToTheLevelSelect) {
    Main& main = start();
    main.level = 14;
    main.levelMax = 15;
    main.initResult();
    click(*only<RESULT>()->next_but);
    EXPECT_EQ(main.level, 14);
    EXPECT_EQ(only<LEVELSELECT>(), top());
    EXPECT_TRUE(screens<GAMESCREEN>().empty());
}

// Both game-over buttons lead on: retry makes one click and puts a play screen on top, and the
// level button opens the level select.
TEST_F(ScreenFlowTest, GameOverLeadsToRetryOrLevelSelectWithAClick) {
    Main& main = start();
    main.initGameOver();
    int clicks = plays("click_snd");
    click(*only<GAMEOVER>()->retry_but);
    EXPECT_EQ(plays("click_snd"), clicks + 1);
    EXPECT_TRUE(screens<GAMEOVER>().empty());
    EXPECT_EQ(std::dynamic_pointer_cast<GAMESCREEN>(top()), only<GAMESCREEN>());

    main.initGameOver();
    click(*only<GAMEOVER>()->level_but);
    EXPECT_EQ(only<LEVELSELECT>(), top());
}

TEST_F(ScreenFlowTest, FinishedLevelUnlocksAndKeepsMedalsAcrossARestart) {
    start();
    auto game = playLevel(0);
    tick(2);
    finishRide(*game);
    ASSERT_EQ(screens<RESULT>().size(), 1u);
    const auto medals = main_->medalData[0];

    // restart() builds Main anew; levelMax and the medals of level 0 must come back with it.
    Main& again = restart();
    EXPECT_EQ(again.levelMax, 1);
    EXPECT_EQ(again.medalData[0], medals);
    click(*only<MAINMENU>()->play_but);
    const auto& buttons = only<LEVELSELECT>()->levelButtons();
    EXPECT_EQ(buttons[1]->currentFrame(), 2);
    EXPECT_EQ(buttons[2]->currentFrame(), 1);
    // Button 0's no-crash badge follows the first stored flag, whichever way it came out.
    EXPECT_EQ(buttons[0]->nocrash_sml_mc->visible(), medals[0]);
}

}  // namespace

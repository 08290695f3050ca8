// A window whose picture does not change is not presented again, while the game's frames go on.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "game/app/GAMESCREEN.h"
#include "tests/support/SdlMouse.h"
#include "tests/window/GameWindow.h"

namespace {

using IdleWindow = GameWindow;

// Frames: the main menu stands still once it has faded in; PLAY opens the level select.
constexpr std::uint64_t kSettled = 60, kClick = 200, kEnd = 260;

TEST_F(IdleWindow, AnUnchangedMenuIsNotPresentedAndAChangeIsPresentedAgain) {
    std::uint64_t presentsSettled = 0, presentsBeforeClick = 0, lastFrame = 0;
    play([&](std::uint64_t frame) {
        lastFrame = frame;
        if (frame == kSettled)
            presentsSettled = backend_->window().presents();
        if (frame == kClick) {
            presentsBeforeClick = backend_->window().presents();
            pushMouse(SDL_MOUSEBUTTONDOWN, kPlayX, kPlayY);
            pushMouse(SDL_MOUSEBUTTONUP, kPlayX, kPlayY);
        }
        return frame < kEnd;
    });
    ASSERT_EQ(lastFrame, kEnd) << "the ticks stopped";
    EXPECT_GT(presentsSettled, 0u);
    // Well past the redraw the window makes every second anyway.
    EXPECT_EQ(presentsBeforeClick, presentsSettled) << "an unchanged menu was presented again";
    EXPECT_GT(backend_->window().presents(), presentsBeforeClick)
        << "the level select was not presented";
}

// The pause screen over a ride stands still, while clips of the level beyond the frame (its
// spinning stars) play on: it is drawn as seldom as the still menu, only by the redraw the
// window makes once a second anyway, and a resumed ride is drawn every frame again.
TEST_F(IdleWindow, APausedRideIsDrawnAsSeldomAsAStillMenu) {
    constexpr int kLevel1X = 143, kLevel1Y = 90, kPauseX = 20, kPauseY = 20;
    constexpr std::uint64_t kLevelClick = 30, kPauseClick = 100, kPausedFrom = 130,
                            kResumeClick = 220, kRideEnd = 260;
    std::uint64_t drawsPaused = 0, drawsBeforeResume = 0, presentsPaused = 0,
                  presentsBeforeResume = 0;
    bool paused = false;
    play([&](std::uint64_t frame) {
        auto click = [](int x, int y) {
            pushMouse(SDL_MOUSEBUTTONDOWN, x, y);
            pushMouse(SDL_MOUSEBUTTONUP, x, y);
        };
        if (frame == 10)
            click(kPlayX, kPlayY);
        if (frame == kLevelClick)
            click(kLevel1X, kLevel1Y);
        if (frame == kPauseClick)
            click(kPauseX, kPauseY);
        if (frame == kPausedFrom) {
            const auto screen = playScreen();
            paused = screen && screen->paused();
            drawsPaused = backend_->draws();
            presentsPaused = backend_->window().presents();
        }
        if (frame == kResumeClick) {
            drawsBeforeResume = backend_->draws();
            presentsBeforeResume = backend_->window().presents();
            // The pause screen's RESUME, a stage point.
            click(400, 155);
        }
        return frame < kRideEnd;
    });
    ASSERT_TRUE(paused) << "the pause button did not pause the ride";
    const std::uint64_t stillFrames = kResumeClick - kPausedFrom;
    EXPECT_LE(drawsBeforeResume - drawsPaused, stillFrames / 30 + 1)
        << "a still pause screen was drawn again and again";
    EXPECT_EQ(presentsBeforeResume, presentsPaused);
    EXPECT_GT(backend_->draws() - drawsBeforeResume, (kRideEnd - kResumeClick) / 2)
        << "the resumed ride was not drawn";
}

}  // namespace

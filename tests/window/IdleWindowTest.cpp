// A window whose picture does not change is not presented again, while the game's frames go on.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>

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

}  // namespace

// Plays the game through the real window backend as a player does.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>

#include "game/app/GAMESCREEN.h"
#include "game/ride/biker.h"
#include "tests/support/SdlMouse.h"
#include "tests/window/GameWindow.h"

namespace {

// Stage points of the controls (the window shows the stage at its own size).
constexpr int kLevel1X = 143, kLevel1Y = 90;
constexpr int kPadRightX = 63, kPadRightY = 409;

void pushKey(Uint32 type, SDL_Keycode key) {
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&event);
}

// A hash of the frame's pixels, to tell frames apart.
std::uint64_t frameHash(const rt::Renderer& renderer) {
    std::uint64_t hash = 1469598103934665603ull;
    const std::uint8_t* pixels = renderer.pixels();
    const std::size_t size = static_cast<std::size_t>(renderer.stride()) * renderer.height();
    for (std::size_t i = 0; i < size; ++i)
        hash = (hash ^ pixels[i]) * 1099511628211ull;
    return hash;
}

using WindowRide = GameWindow;

// Menu and level select by mouse, pedal strokes with the space bar into the first hazard: the
// crash picture grows over a moving scene, a life goes, the ride starts again at the spawn
// point, and the rider then answers the pad's arrow clicked with the mouse and the space bar.
TEST_F(WindowRide, ACrashInTheWindowRestartsTheRideAndTheGameStillAnswers) {
    enum class Phase { Menu, Riding, Crashed, Restarted, PadPressed, Done };
    Phase phase = Phase::Menu;
    std::uint64_t crashFrame = 0, restartFrame = 0;
    std::map<std::uint64_t, std::uint64_t> hashes;
    double xAtRestart = 0;
    double xAfterPad = 0;
    std::shared_ptr<GAMESCREEN> screen;

    play([&](std::uint64_t frame) {
        hashes[frame] = frameHash(backend_->renderer());
        if (frame == 10) {
            pushMouse(SDL_MOUSEBUTTONDOWN, kPlayX, kPlayY);
            pushMouse(SDL_MOUSEBUTTONUP, kPlayX, kPlayY);
        } else if (frame == 30) {
            pushMouse(SDL_MOUSEBUTTONDOWN, kLevel1X, kLevel1Y);
            pushMouse(SDL_MOUSEBUTTONUP, kLevel1X, kLevel1Y);
        }
        if (!screen)
            screen = playScreen();
        if (!screen)
            return frame < 100;
        switch (phase) {
            case Phase::Menu:
                phase = Phase::Riding;
                break;
            case Phase::Riding:
                if (!screen->riderAlive()) {
                    phase = Phase::Crashed;
                    crashFrame = frame;
                } else if (frame % 10 == 0) {
                    pushKey(SDL_KEYDOWN, SDLK_SPACE);
                } else if (frame % 10 == 1) {
                    pushKey(SDL_KEYUP, SDLK_SPACE);
                }
                break;
            case Phase::Crashed:
                if (screen->riderAlive()) {
                    phase = Phase::Restarted;
                    restartFrame = frame;
                    xAtRestart = screen->bike()->wheelBack()->x();
                }
                break;
            case Phase::Restarted:
                if (frame == restartFrame + 20)
                    pushMouse(SDL_MOUSEBUTTONDOWN, kPadRightX, kPadRightY);
                if (frame == restartFrame + 21)
                    pushMouse(SDL_MOUSEBUTTONUP, kPadRightX, kPadRightY);
                if (frame == restartFrame + 40) {
                    xAfterPad = screen->bike()->wheelBack()->x();
                    phase = Phase::PadPressed;
                }
                break;
            case Phase::PadPressed:
                if (frame == restartFrame + 41)
                    pushKey(SDL_KEYDOWN, SDLK_SPACE);
                if (frame == restartFrame + 42)
                    pushKey(SDL_KEYUP, SDLK_SPACE);
                if (frame == restartFrame + 60)
                    phase = Phase::Done;
                break;
            case Phase::Done:
                return false;
        }
        return frame < 1500;
    });

    ASSERT_NE(screen, nullptr) << "the mouse did not reach level 1";
    ASSERT_NE(crashFrame, 0u) << "no crash";
    ASSERT_NE(restartFrame, 0u) << "the ride did not start again after the crash";
    EXPECT_EQ(screen->lives(), 2);
    // The picture keeps changing after the crash (the crash picture grows, the rider falls).
    EXPECT_NE(hashes[crashFrame + 2], hashes[crashFrame + 6]);
    EXPECT_NE(hashes[crashFrame + 6], hashes[restartFrame + 1]);
    EXPECT_GT(xAfterPad, xAtRestart + 20) << "the pad's arrow clicked with the mouse did not pedal";
    ASSERT_EQ(phase, Phase::Done);
    EXPECT_GT(screen->bike()->wheelBack()->x(), xAfterPad) << "the space bar no longer pedals";
}

}  // namespace

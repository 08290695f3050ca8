#pragma once

// The game in the real window backend, as a player sees it: SDL's dummy video driver stands in
// for the display, and a test pushes the player's clicks and keys as SDL events.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "game/app/GAMESCREEN.h"
#include "game/app/Main.h"
#include "game/symbols/registerSymbols.h"
#include "runtime/backend/window/SdlMixer.h"
#include "runtime/backend/window/WindowBackend.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"
#include "tests/support/TempFolder.h"

class GameWindow : public testing::Test {
  protected:
    // The main menu's PLAY, a stage point (the window shows the stage at its own size).
    static constexpr int kPlayX = 400, kPlayY = 280;

    GameWindow() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        rt::RuntimeOptions options;
        options.headless = false;
        options.dataDir = dir_;
        options.server = "http://127.0.0.1:9/";  // nothing listens: the version check fails fast
        runtime_ = std::make_unique<rt::Runtime>(options);
        stage_ = std::make_unique<rt::Stage>();
        rt::WindowOptions window;
        window.frames = 2000;
        window.paced = false;
        backend_ = std::make_unique<rt::WindowBackend>(*runtime_, *stage_, window);
        runtime_->setSoundMixer(std::make_shared<rt::SdlMixer>());
        registerSymbols();
        main_ = std::make_shared<Main>();
        stage_->addChild(main_);
    }

    ~GameWindow() override {
        main_.reset();
        backend_.reset();
        stage_.reset();
        runtime_.reset();
    }

    std::shared_ptr<GAMESCREEN> playScreen() const {
        for (const auto& child : main_->children()) {
            if (auto screen = std::dynamic_pointer_cast<GAMESCREEN>(child))
                return screen;
        }
        return nullptr;
    }

    // Runs the window until `step` returns false for a frame, or the frame limit.
    void play(const std::function<bool(std::uint64_t)>& step) {
        bool going = true;
        backend_->setAfterFrame([&](std::uint64_t frame) {
            if (going && !step(frame)) {
                going = false;
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                SDL_PushEvent(&quit);
            }
        });
        backend_->run();
    }

    TempFolder dir_{"bmx-window"};
    std::unique_ptr<rt::Runtime> runtime_;
    std::unique_ptr<rt::Stage> stage_;
    std::unique_ptr<rt::WindowBackend> backend_;
    std::shared_ptr<Main> main_;
};

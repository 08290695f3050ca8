#pragma once

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "game/app/GAMESCREEN.h"
#include "game/app/Main.h"
#include "game/ride/biker.h"
#include "game/symbols/registerSymbols.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"
#include "runtime/events/KeyboardEvent.h"
#include "runtime/loop/FrameLoop.h"
#include "tests/game/ride/LevelText.h"
#include "tests/support/TempFolder.h"

// A play screen on the stage, built from a small level document, with its owner. step() runs
// the screen's frame step; keys go to the stage as the touch pad and the keyboard send them.
class RideWorld {
  public:
    explicit RideWorld(const LevelText& level, int levelIndex = 0) {
        makeMain(levelIndex);
        screen_ = std::make_shared<GAMESCREEN>(main_.get(),
                                               LevelDocument::parse(levelIndex + 1, level.str()));
        stage_->addChild(screen_);
    }
    // One of the game's own levels.
    explicit RideWorld(int levelIndex) {
        makeMain(levelIndex);
        screen_ = std::make_shared<GAMESCREEN>(main_.get());
        stage_->addChild(screen_);
    }

    ~RideWorld() {
        // The stage is process-wide state: let it go with the world.
        screen_.reset();
        main_.reset();
    }
    RideWorld(const RideWorld&) = delete;
    RideWorld& operator=(const RideWorld&) = delete;

    GAMESCREEN& screen() { return *screen_; }
    biker& bike() { return *screen_->bike(); }
    Main& main() { return *main_; }
    rt::Stage& stage() { return *stage_; }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            screen_->update();
    }
    // Whole frames of the runtime: timelines, then every frame listener (the screen's step).
    void frame(int frames = 1) {
        rt::FrameLoop loop(runtime_);
        for (int i = 0; i < frames; ++i)
            loop.tick();
    }
    // Leaves the screen owned by the display list alone, as the game holds it.
    std::weak_ptr<GAMESCREEN> release() {
        std::weak_ptr<GAMESCREEN> weak = screen_;
        screen_.reset();
        return weak;
    }
    void keyDown(std::uint32_t code) { key(rt::KeyboardEvent::KEY_DOWN, code); }
    void keyUp(std::uint32_t code) { key(rt::KeyboardEvent::KEY_UP, code); }

  private:
    void makeMain(int levelIndex) {
        registerSymbols();
        main_ = std::make_shared<Main>();
        main_->level = levelIndex;
    }
    void key(const char* type, std::uint32_t code) {
        rt::KeyboardEvent event(type, true, false, 0, code);
        stage_->dispatchEvent(event);
    }

    static rt::RuntimeOptions options(const std::filesystem::path& dir) {
        rt::RuntimeOptions o;
        o.dataDir = dir;
        return o;
    }

    // Each world saves to a fresh scratch folder, never to the player's own.
    TempFolder dataDir_{"bmx-ride"};
    rt::Runtime runtime_{options(dataDir_)};
    std::shared_ptr<rt::Stage> stage_ = std::make_shared<rt::Stage>();
    std::shared_ptr<Main> main_;
    std::shared_ptr<GAMESCREEN> screen_;
};

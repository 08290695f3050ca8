#pragma once

#include <cstdint>
#include <memory>

#include "game/app/Main.h"
#include "game/ride/GAMESCREEN.h"
#include "game/ride/biker.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"
#include "runtime/events/KeyboardEvent.h"
#include "runtime/xml/XML.h"
#include "tests/game/ride/LevelText.h"
#include "tests/game/ride/testSymbols.h"

// A play screen on the stage, built from a small level document, with its owner. step() runs
// the screen's frame step; keys go to the stage as the touch pad and the keyboard send them.
class RideWorld {
  public:
    explicit RideWorld(const LevelText& level, int levelIndex = 0) {
        makeMain(levelIndex);
        screen_ = std::make_shared<GAMESCREEN>(main_.get(), rt::XML::parse(level.str()));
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
        Main::Gstage.reset();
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
    void keyDown(std::uint32_t code) { key(rt::KeyboardEvent::KEY_DOWN, code); }
    void keyUp(std::uint32_t code) { key(rt::KeyboardEvent::KEY_UP, code); }

  private:
    void makeMain(int levelIndex) {
        defineStandInSymbols();
        Main::classInitializer();
        main_ = std::make_shared<Main>(stage_);
        if (!Main::Gstage)
            Main::Gstage = stage_;
        main_->level = levelIndex;
    }
    void key(const char* type, std::uint32_t code) {
        rt::KeyboardEvent event(type, true, false, 0, code);
        stage_->dispatchEvent(event);
    }

    rt::Runtime runtime_{rt::RuntimeOptions{}};
    std::shared_ptr<rt::Stage> stage_ = std::make_shared<rt::Stage>();
    std::shared_ptr<Main> main_;
    std::shared_ptr<GAMESCREEN> screen_;
};

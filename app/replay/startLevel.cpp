#include "app/replay/startLevel.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "game/app/MAINMENU.h"
#include "game/app/Main.h"
#include "game/ride/GAMESCREEN.h"
#include "game/symbols/registerSymbols.h"
#include "runtime/display/Stage.h"

LevelStart::LevelStart(std::shared_ptr<rt::Stage> stage, int level) : stage_(std::move(stage)) {
    // Each start is a fresh program: its caller makes a new runtime for it, in which Main runs
    // its class initializer afresh and no saved record is cached yet.
    registerSymbols();
    main_ = std::make_shared<Main>();
    stage_->addChild(main_);
    for (const auto& child : std::vector(main_->children())) {
        if (std::dynamic_pointer_cast<MAINMENU>(child))
            main_->removeChild(child);
    }
    main_->level = level - 1;
    main_->initGame();
    for (const auto& child : main_->children()) {
        if (auto screen = std::dynamic_pointer_cast<GAMESCREEN>(child))
            screen_ = screen;
    }
    if (!screen_)
        throw std::runtime_error("the play screen of level " + std::to_string(level) +
                                 " did not open");
}

LevelStart::~LevelStart() {
    if (!screen_->destroyed())
        screen_->destroy();
    stage_->removeChild(main_);
    main_.reset();
}

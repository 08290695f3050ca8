#include "game/app/LevelStart.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "game/app/GAMESCREEN.h"
#include "game/app/MAINMENU.h"
#include "game/app/Main.h"
#include "game/app/levelArt.h"
#include "game/app/symbolArt.h"
#include "game/symbols/registerSymbols.h"
#include "runtime/display/Stage.h"

std::shared_ptr<Main> startGame(rt::Stage& stage) {
    registerSymbols();
    // The art every level shows is drawn on worker threads while the menus show.
    symbolArt::prepare(levelArt::shared());
    auto main = std::make_shared<Main>();
    stage.addChild(main);
    return main;
}

std::shared_ptr<GAMESCREEN> openLevel(Main& main, int level) {
    for (const auto& child : std::vector(main.children())) {
        if (std::dynamic_pointer_cast<MAINMENU>(child))
            main.removeChild(child);
    }
    main.level = level - 1;
    main.initGame();
    for (const auto& child : main.children()) {
        if (auto screen = std::dynamic_pointer_cast<GAMESCREEN>(child))
            return screen;
    }
    throw std::runtime_error("the play screen of level " + std::to_string(level) + " did not open");
}

LevelStart::LevelStart(std::shared_ptr<rt::Stage> stage, int level) : stage_(std::move(stage)) {
    // Each start is a fresh program: its caller makes a new runtime for it, in which Main runs
    // its class initializer afresh and no saved record is cached yet.
    main_ = startGame(*stage_);
    screen_ = openLevel(*main_, level);
}

LevelStart::~LevelStart() {
    if (!screen_->destroyed())
        screen_->destroy();
    stage_->removeChild(main_);
    main_.reset();
}

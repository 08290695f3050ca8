/*
 * Builds the level select from its symbol art, adds one level_mc per level laid out on a grid, and
 * tears itself down through destroy. The back button reaches destroy after asking Main for a new
 * main menu.
 */
#include "game/app/LEVELSELECT.h"

#include "game/app/Main.h"
#include "game/app/level_mc.h"
#include "game/app/namedChild.h"
#include "game/app/symbolArt.h"

LEVELSELECT::LEVELSELECT(Main* main_) : main(main_) {
    symbolArt::populate(*this, "LEVELSELECT");
    back_but = namedChild<rt::SimpleButton>(*this, "back_but", "LEVELSELECT");
    back_but->addEventListener(rt::MouseEvent::CLICK,
                               rt::Listener::bind(this, &LEVELSELECT::onBackFunc));
    for (int i = 0; i < Main::LEVEL_COUNT; ++i) {
        auto button = std::make_shared<level_mc>(i, this, main);
        // Five columns 133 apart and three rows 114 apart, index running along the rows.
        button->setX((i % 5) * 133 + 143.5);
        // For example, index 7 lands in column 2, row 1, at (409.5, 192.5).
        button->setY((i / 5) * 114 + 78.5);
        level_buts.push_back(button);
        addChild(button);
    }
}

void LEVELSELECT::onBackFunc(rt::MouseEvent&) {
    main->initMainMenu();
    destroy();
}

void LEVELSELECT::destroy() {
    auto keepAlive = sharedAs<LEVELSELECT>();  // the parent lets go of this screen below
    back_but->removeEventListener(rt::MouseEvent::CLICK,
                                  rt::Listener::bind(this, &LEVELSELECT::onBackFunc));
    for (const auto& button : level_buts)
        button->destroy();
    level_buts = {};
    // The parent check skips the removal when the screen is already detached.
    if (parent())
        parent()->removeChild(this);
}

/*
 * Builds the main menu from its symbol art and wires its two buttons. Play hands over to the level
 * select and removes the menu; more games asks Main for its more-games view.
 */
#include "game/app/MAINMENU.h"

#include "game/app/Main.h"
#include "game/app/namedChild.h"
#include "game/app/symbolArt.h"
#include "game/sound/soundHandler.h"

MAINMENU::MAINMENU(Main* main_) : main(main_) {
    symbolArt::populate(*this, "MAINMENU");
    play_but = namedChild<rt::SimpleButton>(*this, "play_but", "MAINMENU");
    moregame_but = namedChild<rt::SimpleButton>(*this, "moregame_but", "MAINMENU");
    play_but->addEventListener(rt::MouseEvent::CLICK,
                               rt::Listener::bind(this, &MAINMENU::playHandler));
    moregame_but->addEventListener(rt::MouseEvent::CLICK,
                                   rt::Listener::bind(this, &MAINMENU::getGamegame));
}

void MAINMENU::playHandler(rt::MouseEvent&) {
    auto keepAlive = sharedAs<MAINMENU>();  // the parent lets go of this menu below
    main->playSound(soundHandler::CLICK);
    // The level select is added to Main before this menu leaves it.
    main->initLevelSelect();
    play_but->removeEventListener(rt::MouseEvent::CLICK,
                                  rt::Listener::bind(this, &MAINMENU::playHandler));
    moregame_but->removeEventListener(rt::MouseEvent::CLICK,
                                      rt::Listener::bind(this, &MAINMENU::getGamegame));
    if (parent())
        parent()->removeChild(this);
    // Cleared after use, so the menu keeps no link to Main once it has left.
    main = nullptr;
}

void MAINMENU::getGamegame(rt::MouseEvent&) {
    Main::showMoreGameForce();
}

/*
 * Builds the level-complete screen from symbol art, shows the level's medals and wires next, retry
 * and level select. Each handler asks Main to build the following screen, then calls destroy.
 * Destroy plays the click, removes the listeners, leaves the parent and drops the Main pointer.
 * Handlers hold a shared pointer to the screen first, since leaving the parent releases it
 * mid-call.
 */
#include "game/app/RESULT.h"

#include "game/app/Main.h"
#include "game/app/namedChild.h"
#include "game/app/symbolArt.h"
#include "game/sound/soundHandler.h"

RESULT::RESULT(Main* main_) : main(main_) {
    symbolArt::populate(*this, "RESULT");
    next_but = namedChild<rt::SimpleButton>(*this, "next_but", "RESULT");
    retry_but = namedChild<rt::SimpleButton>(*this, "retry_but", "RESULT");
    level_but = namedChild<rt::SimpleButton>(*this, "level_but", "RESULT");
    nocrash_mc = namedChild<rt::MovieClip>(*this, "nocrash_mc", "RESULT");
    topscore_mc = namedChild<rt::MovieClip>(*this, "topscore_mc", "RESULT");
    allcollect_mc = namedChild<rt::MovieClip>(*this, "allcollect_mc", "RESULT");

    // at throws when main->level is outside medalData. Indices 0, 1 and 2 match the three medal
    // clips.
    const Main::MedalTriple& medals = main->medalData.at(main->level);
    nocrash_mc->setVisible(medals[0]);
    topscore_mc->setVisible(medals[1]);
    allcollect_mc->setVisible(medals[2]);

    retry_but->addEventListener(rt::MouseEvent::CLICK,
                                rt::Listener::bind(this, &RESULT::retryHandler));
    next_but->addEventListener(rt::MouseEvent::CLICK,
                               rt::Listener::bind(this, &RESULT::nextHandler));
    level_but->addEventListener(rt::MouseEvent::CLICK,
                                rt::Listener::bind(this, &RESULT::levelHandler));
}

void RESULT::nextHandler(rt::MouseEvent&) {
    auto keepAlive = sharedAs<RESULT>();  // destroy lets go of this screen
    // After the last level there is no next one: the level select takes its place.
    if (main->level + 1 >= Main::LEVEL_COUNT) {
        main->initLevelSelect();
    } else {
        // Advanced before initGame, so the new game is built for the next level.
        main->level = main->level + 1;
        main->initGame();
    }
    destroy();
}

void RESULT::retryHandler(rt::MouseEvent&) {
    auto keepAlive = sharedAs<RESULT>();
    main->initGame();
    destroy();
}

void RESULT::levelHandler(rt::MouseEvent&) {
    auto keepAlive = sharedAs<RESULT>();
    main->initLevelSelect();
    destroy();
}

void RESULT::destroy() {
    // Every exit through a button plays the click here.
    main->playSound(soundHandler::CLICK);
    retry_but->removeEventListener(rt::MouseEvent::CLICK,
                                   rt::Listener::bind(this, &RESULT::retryHandler));
    next_but->removeEventListener(rt::MouseEvent::CLICK,
                                  rt::Listener::bind(this, &RESULT::nextHandler));
    level_but->removeEventListener(rt::MouseEvent::CLICK,
                                   rt::Listener::bind(this, &RESULT::levelHandler));
    if (parent())
        parent()->removeChild(this);
    // Cleared last, after playSound has used it.
    main = nullptr;
}

/*
 * Builds the pause overlay from symbol art and shows the current level's three medals from Main's
 * medalData. It then wires three buttons. Resume hands the click back to the play screen's
 * doPause. Retry and level select ask Main to start the following screen, then destroy the play
 * screen, whose teardown releases this overlay while its handler is still running.
 */
#include "game/app/PAUSESCREEN.h"

#include "game/app/GAMESCREEN.h"
#include "game/app/Main.h"
#include "game/app/namedChild.h"
#include "game/app/symbolArt.h"
#include "game/sound/soundHandler.h"

PAUSESCREEN::PAUSESCREEN(GAMESCREEN* gameScreen_) : gameScreen(gameScreen_) {
    symbolArt::populate(*this, "PAUSESCREEN");
    resume_but = namedChild<rt::SimpleButton>(*this, "resume_but", "PAUSESCREEN");
    retry_but = namedChild<rt::SimpleButton>(*this, "retry_but", "PAUSESCREEN");
    level_but = namedChild<rt::SimpleButton>(*this, "level_but", "PAUSESCREEN");
    nocrash_mc = namedChild<rt::MovieClip>(*this, "nocrash_mc", "PAUSESCREEN");
    topscore_mc = namedChild<rt::MovieClip>(*this, "topscore_mc", "PAUSESCREEN");
    allcollect_mc = namedChild<rt::MovieClip>(*this, "allcollect_mc", "PAUSESCREEN");

    Main* main = gameScreen->main();
    // at throws when main->level is outside medalData. Indices 0, 1 and 2 match the no-crash,
    // top-score and all-collect clips.
    const Main::MedalTriple& medals = main->medalData.at(main->level);
    nocrash_mc->setVisible(medals[0]);
    topscore_mc->setVisible(medals[1]);
    allcollect_mc->setVisible(medals[2]);

    resume_but->addEventListener(rt::MouseEvent::CLICK,
                                 rt::Listener::bind(this, &PAUSESCREEN::resumeHandler));
    retry_but->addEventListener(rt::MouseEvent::CLICK,
                                rt::Listener::bind(this, &PAUSESCREEN::retryHandler));
    level_but->addEventListener(rt::MouseEvent::CLICK,
                                rt::Listener::bind(this, &PAUSESCREEN::levelHandler));
}

void PAUSESCREEN::resumeHandler(rt::MouseEvent& event) {
    gameScreen->doPause(&event);
}

void PAUSESCREEN::retryHandler(rt::MouseEvent&) {
    auto keepAlive = sharedAs<PAUSESCREEN>();  // the play screen's destroy lets go of this
    // Main starts the new screen before the play screen is torn down.
    gameScreen->main()->initGame();
    gameScreen->destroy();
}

void PAUSESCREEN::levelHandler(rt::MouseEvent&) {
    // Held for the same reason as in retryHandler, since the play screen's destroy releases this
    // overlay.
    auto keepAlive = sharedAs<PAUSESCREEN>();
    gameScreen->main()->initLevelSelect();
    gameScreen->destroy();
}

void PAUSESCREEN::destroy() {
    // Keeps the overlay alive while it removes itself from its parent.
    auto keepAlive = sharedAs<PAUSESCREEN>();
    gameScreen->main()->playSound(soundHandler::CLICK);
    // Each listener is removed with the same object and method it was added with in the
    // constructor.
    level_but->removeEventListener(rt::MouseEvent::CLICK,
                                   rt::Listener::bind(this, &PAUSESCREEN::levelHandler));
    resume_but->removeEventListener(rt::MouseEvent::CLICK,
                                    rt::Listener::bind(this, &PAUSESCREEN::resumeHandler));
    retry_but->removeEventListener(rt::MouseEvent::CLICK,
                                   rt::Listener::bind(this, &PAUSESCREEN::retryHandler));
    if (parent())
        parent()->removeChild(this);
    // Cleared last, since playSound above still reaches Main through it.
    gameScreen = nullptr;
}

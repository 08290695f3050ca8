/*
 * Builds the game-over screen from its authored symbol art, finds its two buttons and wires each
 * click to a handler that asks Main for the next screen and then tears this one down. Each handler
 * holds a shared reference to the screen across destroy. destroy detaches the screen from its
 * parent and clears main, so nothing on it may run after either click.
 */
#include "game/app/GAMEOVER.h"

#include "game/app/Main.h"
#include "game/app/namedChild.h"
#include "game/app/symbolArt.h"
#include "game/sound/soundHandler.h"

GAMEOVER::GAMEOVER(Main* main_) : main(main_) {
    symbolArt::populate(*this, "GAMEOVER");
    retry_but = namedChild<rt::SimpleButton>(*this, "retry_but", "GAMEOVER");
    level_but = namedChild<rt::SimpleButton>(*this, "level_but", "GAMEOVER");
    retry_but->addEventListener(rt::MouseEvent::CLICK,
                                rt::Listener::bind(this, &GAMEOVER::retryHandler));
    level_but->addEventListener(rt::MouseEvent::CLICK,
                                rt::Listener::bind(this, &GAMEOVER::levelHandler));
}

void GAMEOVER::retryHandler(rt::MouseEvent&) {
    auto keepAlive = sharedAs<GAMEOVER>();  // destroy lets go of this screen
    main->initGame();
    destroy();
}

void GAMEOVER::levelHandler(rt::MouseEvent&) {
    auto keepAlive = sharedAs<GAMEOVER>();
    main->initLevelSelect();
    destroy();
}

// The click sound is played through main before main is cleared. Each listener is removed by
// binding the same object and method it was added with in the constructor.
void GAMEOVER::destroy() {
    main->playSound(soundHandler::CLICK);
    retry_but->removeEventListener(rt::MouseEvent::CLICK,
                                   rt::Listener::bind(this, &GAMEOVER::retryHandler));
    level_but->removeEventListener(rt::MouseEvent::CLICK,
                                   rt::Listener::bind(this, &GAMEOVER::levelHandler));
    if (parent())
        parent()->removeChild(this);
    main = nullptr;
}

/*
 * Builds one level-select button from its catalogue art. When the level is unlocked, it also fills
 * in the number and medal icons and starts that level on click.
 */
#include "game/app/level_mc.h"

#include <string>

#include "game/app/LEVELSELECT.h"
#include "game/app/Main.h"
#include "game/app/namedChild.h"
#include "game/app/symbolArt.h"
#include "game/sound/soundHandler.h"

level_mc::level_mc(int myLevel_, LEVELSELECT* levelSelect_, Main* main_)
    : myLevel(myLevel_), levelSelect(levelSelect_), main(main_) {
    symbolArt::populate(*this, "level_mc");
    // Returning here skips both the child lookup and the click listener, so a locked button never
    // reacts.
    if (main->levelMax < myLevel) {
        gotoAndStop(1);
        return;
    }
    gotoAndStop(2);
    num_txt = namedChild<rt::TextField>(*this, "num_txt", "level_mc");
    nocrash_sml_mc = namedChild<rt::MovieClip>(*this, "nocrash_sml_mc", "level_mc");
    score_sml_mc = namedChild<rt::MovieClip>(*this, "score_sml_mc", "level_mc");
    collect_sml_mc = namedChild<rt::MovieClip>(*this, "collect_sml_mc", "level_mc");
    // The label is one-based: index 0 shows "1".
    num_txt->setText(std::to_string(myLevel + 1));
    // The three medal flags drive the no-crash, score and collect icons, in that order.
    const Main::MedalTriple& medals = main->medalData.at(myLevel);
    nocrash_sml_mc->setVisible(medals[0]);
    score_sml_mc->setVisible(medals[1]);
    collect_sml_mc->setVisible(medals[2]);
    addEventListener(rt::MouseEvent::CLICK, rt::Listener::bind(this, &level_mc::playGameHandler));
}

void level_mc::playGameHandler(rt::MouseEvent&) {
    auto keepAlive = sharedAs<level_mc>();  // the level select lets go of this button below
    main->playSound(soundHandler::CLICK);
    main->level = myLevel;
    main->initGame();
    levelSelect->destroy();
}

void level_mc::destroy() {
    removeEventListener(rt::MouseEvent::CLICK,
                        rt::Listener::bind(this, &level_mc::playGameHandler));
    if (parent())
        parent()->removeChild(this);
    // Clearing the back pointers after removal turns any later use of them into a null access
    // rather than a dangling one.
    main = nullptr;
    levelSelect = nullptr;
}

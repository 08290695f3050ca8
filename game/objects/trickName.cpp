/*
 * A trick caption that scores 100 points in its constructor, takes its art after the base is built
 * and writes its text in constructed(), then rises and fades out over its updates.
 */
#include "game/objects/trickName.h"

#include "game/ride/PlayScreen.h"
#include "runtime/core/ClassRegistry.h"
#include "runtime/display/RuntimeClasses.h"
#include "runtime/display/TextField.h"

namespace {

// The points are counted before the caption exists.
PlayScreen* scoreFirst(PlayScreen* screen) {
    screen->getScore(100);
    return screen;
}

}  // namespace

trickName::trickName(int trick_, PlayScreen* screen)
    : gameObject(nullptr, scoreFirst(screen)), trick(trick_) {
    // The base got no skin; this clip is in place before make adds the skin.
    _skin = rt::getDefinitionByName("trickname_mc").create<rt::MovieClip>();
}

std::string trickName::caption(int trick) {
    switch (trick) {
        case 2:
            return "Tail whip";
        case 3:
            return "No footer";
        case 4:
            return "Double candy bar";
        case 5:
            return "No hands";
        case 6:
            return "Table top";
        case 7:
            return "Front flip";
        case 8:
            return "Back flip";
        default:
            return "Back peg grab";
    }
}

void trickName::constructed() {
    auto txt = std::dynamic_pointer_cast<rt::TextField>(_skin->getChildByName("txt"));
    if (!txt)
        throw std::runtime_error("trickname_mc has no text field named \"txt\"");
    txt->setText(caption(trick) + " +100");
}

void trickName::update() {
    setY(y() - 2);
    if (timer != 0) {
        timer -= 1;
    } else if (alpha() <= 0) {
        isDestroy(true);
    } else {
        // From alpha 1, 25 steps of 0.04 bring it to about 0, so the caption fades for about 25
        // frames after the 40 opaque ones.
        setAlpha(alpha() - 0.04);
    }
    gameObject::update();
}

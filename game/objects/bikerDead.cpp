/*
 * The crash body: placed once, then each frame it spins 10 degrees and slides 15 pixels right and
 * 10 down, with no end of its own.
 */
#include "game/objects/bikerDead.h"

#include "runtime/core/ClassRegistry.h"
#include "runtime/display/RuntimeClasses.h"

bikerDead::bikerDead(double x, double y, double rotation, PlayScreen* screen)
    : gameObject(rt::getDefinitionByName("bikerDead_mc").create<rt::MovieClip>(), screen) {
    this->setX(x);
    this->setY(y);
    this->setRotation(rotation);
}

void bikerDead::update() {
    // Degrees and pixels per frame.
    setRotation(rotation() + 10);
    setX(x() + 15);
    setY(y() + 10);
    gameObject::update();
}

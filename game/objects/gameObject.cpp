/*
 * Holds the art and the play screen. attachSkin runs the kind's own reset once the object is fully
 * built, and destroy detaches everything and clears the screen pointer.
 */
#include "game/objects/gameObject.h"

gameObject::gameObject(std::shared_ptr<rt::MovieClip> skin, PlayScreen* screen)
    : _skin(std::move(skin)), _gameScreen(screen) {}

void gameObject::attachSkin() {
    addChild(_skin);
    reset();
    constructed();
}

void gameObject::reset() {
    _isDestroy = false;
}

void gameObject::destroy() {
    removeChild(_skin);
    if (auto* holder = parent())
        holder->removeChild(this);
    _gameScreen = nullptr;
}

void gameObject::update() {}

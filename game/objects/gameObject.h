#pragma once

#include <memory>
#include <utility>

#include "runtime/display/MovieClip.h"
#include "runtime/display/Sprite.h"

class PlayScreen;

// Base of every level object: a sprite holding its art (_skin) and its play screen. The play
// screen updates every object once per frame, resets them all on a restart and destroys one in
// the frame after it sets isDestroy. Overrides of update, reset and destroy end by calling the
// base operation.
class gameObject : public rt::Sprite {
  public:
    // Builds an object of kind T: constructs it, adds its skin and runs its reset (the kind's
    // own), then its constructed() step. Objects are always made this way.
    template <class T, class... Args>
    static std::shared_ptr<T> make(Args&&... args) {
        auto object = std::make_shared<T>(std::forward<Args>(args)...);
        object->attachSkin();
        return object;
    }

    gameObject(std::shared_ptr<rt::MovieClip> skin, PlayScreen* screen);

    virtual void reset();
    virtual void destroy();
    virtual void update();

    bool isDestroy() const { return _isDestroy; }
    void isDestroy(bool v) { _isDestroy = v; }
    PlayScreen* gameScreen() const { return _gameScreen; }
    const std::shared_ptr<rt::MovieClip>& skin() const { return _skin; }

  protected:
    // Runs after the skin is added and reset has run: the rest of a kind's construction.
    virtual void constructed() {}

    std::shared_ptr<rt::MovieClip> _skin;
    PlayScreen* _gameScreen;
    bool _isDestroy = false;

  private:
    void attachSkin();
};

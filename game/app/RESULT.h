#pragma once

#include <memory>

#include "runtime/display/MovieClip.h"
#include "runtime/display/SimpleButton.h"
#include "runtime/display/Sprite.h"
#include "runtime/events/MouseEvent.h"

class Main;

// The level-complete screen: next level, retry, level select, and the medals the level holds
// after the finished ride.
class RESULT : public rt::Sprite {
  public:
    explicit RESULT(Main* main);

    std::shared_ptr<rt::SimpleButton> next_but;
    std::shared_ptr<rt::SimpleButton> retry_but;
    std::shared_ptr<rt::SimpleButton> level_but;
    std::shared_ptr<rt::MovieClip> nocrash_mc;
    std::shared_ptr<rt::MovieClip> topscore_mc;
    std::shared_ptr<rt::MovieClip> allcollect_mc;

  private:
    void nextHandler(rt::MouseEvent& event);
    void retryHandler(rt::MouseEvent& event);
    void levelHandler(rt::MouseEvent& event);
    void destroy();

    Main* main;
};

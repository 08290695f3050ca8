#pragma once

#include <memory>

#include "runtime/display/SimpleButton.h"
#include "runtime/display/Sprite.h"
#include "runtime/events/MouseEvent.h"

class Main;

// The no-lives-left screen: retry the level or go to the level select.
class GAMEOVER : public rt::Sprite {
  public:
    explicit GAMEOVER(Main* main);

    std::shared_ptr<rt::SimpleButton> retry_but;
    std::shared_ptr<rt::SimpleButton> level_but;

  private:
    void retryHandler(rt::MouseEvent& event);
    void levelHandler(rt::MouseEvent& event);
    void destroy();

    Main* main;
};

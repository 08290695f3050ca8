#pragma once

#include <memory>

#include "runtime/display/SimpleButton.h"
#include "runtime/display/Sprite.h"
#include "runtime/events/MouseEvent.h"

class Main;

// The main menu: play leads to the level select, more games opens the more-apps sheet.
class MAINMENU : public rt::Sprite {
  public:
    explicit MAINMENU(Main* main);

    std::shared_ptr<rt::SimpleButton> play_but;
    std::shared_ptr<rt::SimpleButton> moregame_but;

  private:
    void playHandler(rt::MouseEvent& event);
    void getGamegame(rt::MouseEvent& event);

    Main* main;
};

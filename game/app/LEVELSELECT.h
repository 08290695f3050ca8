#pragma once

#include <memory>
#include <vector>

#include "runtime/display/SimpleButton.h"
#include "runtime/display/Sprite.h"
#include "runtime/events/MouseEvent.h"

class Main;
class level_mc;

// The level select: fifteen level buttons in a 5 x 3 grid, rebuilt with the current progress
// each time it opens, and a back button to the main menu.
class LEVELSELECT : public rt::Sprite {
  public:
    explicit LEVELSELECT(Main* main);

    std::shared_ptr<rt::SimpleButton> back_but;

    // Removes the buttons and this screen; called by the back button and by a level button.
    void destroy();

    // The level buttons in index order (empty after destroy).
    const std::vector<std::shared_ptr<level_mc>>& levelButtons() const { return level_buts; }

  private:
    void onBackFunc(rt::MouseEvent& event);

    std::vector<std::shared_ptr<level_mc>> level_buts;
    Main* main;
};

#pragma once

#include <memory>

#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/events/MouseEvent.h"

class Main;
class LEVELSELECT;

// One level button of the level select. Frame 1 is the locked look (no text, no icons, no click);
// frame 2 the open look with the level number and the level's small medal icons.
class level_mc : public rt::MovieClip {
  public:
    level_mc(int myLevel, LEVELSELECT* levelSelect, Main* main);

    // Children of the open look (null on a locked button).
    std::shared_ptr<rt::TextField> num_txt;
    std::shared_ptr<rt::MovieClip> nocrash_sml_mc;
    std::shared_ptr<rt::MovieClip> score_sml_mc;
    std::shared_ptr<rt::MovieClip> collect_sml_mc;

    void destroy();

  private:
    void playGameHandler(rt::MouseEvent& event);

    int myLevel;
    LEVELSELECT* levelSelect;
    Main* main;
};

#pragma once

#include <memory>

#include "runtime/display/MovieClip.h"
#include "runtime/display/SimpleButton.h"
#include "runtime/display/Sprite.h"
#include "runtime/events/MouseEvent.h"

class GAMESCREEN;

// The pause overlay of the play screen: resume, retry, level select, and the medals the level
// held when the play screen was built.
class PAUSESCREEN : public rt::Sprite {
  public:
    explicit PAUSESCREEN(GAMESCREEN* gameScreen);

    std::shared_ptr<rt::SimpleButton> resume_but;
    std::shared_ptr<rt::SimpleButton> retry_but;
    std::shared_ptr<rt::SimpleButton> level_but;
    std::shared_ptr<rt::MovieClip> nocrash_mc;
    std::shared_ptr<rt::MovieClip> topscore_mc;
    std::shared_ptr<rt::MovieClip> allcollect_mc;

    // Called by the play screen's own destroy: clicks, then leaves.
    void destroy();

  private:
    void resumeHandler(rt::MouseEvent& event);
    void retryHandler(rt::MouseEvent& event);
    void levelHandler(rt::MouseEvent& event);

    GAMESCREEN* gameScreen;
};

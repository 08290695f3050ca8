/*
 * Gives the play screen four names it uses: the KeyMode and PAUSESCREEN classes and the
 * levelDocument and addAuthoredChildren functions. For each one, __has_include picks at compile
 * time between the header that defines it and a minimal definition here. The minimal versions
 * build and run, but they draw nothing, and levelDocument throws for every index.
 */
#pragma once
// Transitional: the play screen's neighbours (touch pad, pause screen, level documents, authored
// art) land separately; until each has, a minimal stand-in keeps the play screen building.
// This file goes away once all of them are in.
#include <memory>
#include <stdexcept>
#include <string>

#include "runtime/display/MovieClip.h"
#include "runtime/display/SimpleButton.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/xml/XML.h"

// Declared only, so PAUSESCREEN's constructor can take a GAMESCREEN pointer without including its
// header.
class GAMESCREEN;

#if __has_include("game/ride/KeyMode.h")
#include "game/ride/KeyMode.h"
#else
class KeyMode : public rt::MovieClip {
  public:
    // Ignores the stage, so the clip starts empty.
    explicit KeyMode(rt::Stage*) {}
};
#endif

#if __has_include("game/app/PAUSESCREEN.h")
#include "game/app/PAUSESCREEN.h"
#else
class PAUSESCREEN : public rt::Sprite {
  public:
    explicit PAUSESCREEN(GAMESCREEN*) {}
    // Does nothing, so callers may call it whichever definition was compiled.
    void destroy() {}
};
#endif

#if __has_include("game/level/LEVELDATA.h")
#include "game/level/LEVELDATA.h"
inline const rt::XML& levelDocument(int level) {
    // Checks before indexing. A negative index, or one at or past the count, throws out_of_range
    // naming it; with five documents, level 5 throws.
    if (level < 0 || level >= static_cast<int>(LEVELDATA::DATA().size())) {
        throw std::out_of_range("GAMESCREEN: no level document for level index " +
                                std::to_string(level));
    }
    return LEVELDATA::DATA()[static_cast<std::size_t>(level)];
}
#else
inline const rt::XML& levelDocument(int level) {
    // Throws for every index, so a level load fails at once.
    throw std::out_of_range("GAMESCREEN: no level document for level index " +
                            std::to_string(level));
}
#endif

#if __has_include("game/app/symbolArt.h")
#include "game/app/symbolArt.h"
inline void addAuthoredChildren(rt::Sprite& screen) {
    // Fills the screen from the symbol entry named "GAMESCREEN".
    symbolArt::populate(screen, "GAMESCREEN");
}
#else
inline void addAuthoredChildren(rt::Sprite& screen) {
    // Sets the name, appends the child and returns it, so the caller can keep a handle, as miniMap
    // does.
    auto named = [&](std::shared_ptr<rt::DisplayObject> child, const char* name) {
        child->setName(name);
        screen.addChild(child);
        return child;
    };
    named(std::make_shared<rt::MovieClip>(), "bg_mc");
    named(std::make_shared<rt::MovieClip>(), "gameArea");
    named(std::make_shared<rt::MovieClip>(), "pause_but");
    named(std::make_shared<rt::TextField>(), "lvl_txt");
    named(std::make_shared<rt::TextField>(), "life_txt");
    named(std::make_shared<rt::TextField>(), "token_txt");
    // The cast holds because the child passed in was made as a MovieClip.
    auto map = std::static_pointer_cast<rt::MovieClip>(
        named(std::make_shared<rt::MovieClip>(), "miniMap"));
    // player_mc goes inside miniMap, not directly on the screen.
    auto bar = std::make_shared<rt::MovieClip>();
    bar->setName("player_mc");
    map->addChild(bar);
    named(std::make_shared<rt::TextField>(), "score_txt");
    named(std::make_shared<rt::MovieClip>(), "rad_mc");
    named(std::make_shared<rt::MovieClip>(), "mute_mc");
    named(std::make_shared<rt::SimpleButton>(), "moregame_but");
}
#endif

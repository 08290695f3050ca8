/*
 * Lists the symbol names whose art is prepared ahead of play. One list is fixed and shared by all
 * levels, built once and returned by reference; the other holds a level's own names, gathered from
 * its document.
 */
#include "game/app/levelArt.h"

#include "game/level/LevelDocument.h"

namespace levelArt {

const std::vector<std::string>& shared() {
    static const std::vector<std::string> symbols = {
        "GAMESCREEN",   "PAUSESCREEN",  "KeyMode",   "RESULT",         "GAMEOVER",
        "bg_pack1",     "fillBitmap",   "tricks_mc", "bmx_mc",         "wheel_mc",
        "bikerDead_mc", "trickname_mc", "star_mc",   "collectable_mc", "arrow_mc",
        "pointer",      "pow1",         "pow2",      "pow3",           "pow4"};
    return symbols;
}

std::vector<std::string> own(const LevelDocument& level) {
    // Names come in the order dangers, cars, checkpoints, objects, one per element, so a name used
    // twice is listed twice.
    std::vector<std::string> symbols;
    for (const auto& d : level.dangers)
        symbols.push_back(d.type);
    for (const auto& c : level.cars)
        symbols.push_back(c.sprite);
    for (const auto& c : level.checkPoints)
        symbols.push_back(c.type);
    for (const auto& o : level.objects)
        symbols.push_back(o.sprite);
    return symbols;
}

}  // namespace levelArt

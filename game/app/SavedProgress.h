#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/value/Value.h"

// The player's progress as the save record holds it ("levelMax", "medalData"), read so that what
// is sound is taken as it is and only what the game could not use is repaired, in memory. Each
// repair comes with a plain description, so the player can be told what happened to a hand-edited
// or damaged record. Reading is a pure function of the record's data.
struct SavedProgress {
    // One level's medals: [no crash, target score reached, all tokens collected].
    using MedalTriple = std::array<bool, 3>;

    std::int32_t levelMax = 0;
    std::vector<MedalTriple> medalData;
    // What was repaired, one clause each ("\"medalData\" had 1 entry instead of 15, so the missing
    // levels start without medals"); empty when the record was sound.
    std::vector<std::string> repairs;

    // levelMax is converted as the language converts a value to int ("5" is 5, 2.5 is 2, "three"
    // is 0); only a negative one, which would lock every level, is worked out from the medals.
    // medalData keeps its length; each entry's first three values are read by their truth, a
    // value an entry lacks is a medal not earned, an entry that is no list holds no medals, and a
    // list shorter than levelCount is padded.
    static SavedProgress read(const rt::Value& data, int levelCount);

    // Why a record without the progress flag ("loadAble" true) still holds progress that is about
    // to be replaced by a first record; "" when it holds none and nothing is lost.
    static std::string unflaggedProgress(const rt::Value& data);

    // The one line for the player that says what was repaired.
    static std::string notice(const std::vector<std::string>& repairs);
};

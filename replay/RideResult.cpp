/*
 * Formats a ride's result as one line of key=value fields.
 */
#include "replay/RideResult.h"

// Earned medals in a fixed order, comma-separated, e.g. "nocrash,tokens"; "none" when none is
// earned.
std::string RideResult::medals() const {
    std::string list;
    auto add = [&](bool earned, const char* name) {
        if (!earned)
            return;
        if (!list.empty())
            list += ',';
        list += name;
    };
    add(noCrashMedal(), "nocrash");
    add(scoreMedal(), "score");
    add(tokenMedal(), "tokens");
    return list.empty() ? "none" : list;
}

// Tokens print as collected over total, e.g. tokens=3/5.
std::string RideResult::line() const {
    return "result: level=" + std::to_string(level) + " finished=" + (finished ? "1" : "0") +
           " frames=" + std::to_string(frames) + " score=" + std::to_string(score) +
           " tokens=" + std::to_string(tokens) + "/" + std::to_string(tokensInLevel) +
           " crashes=" + std::to_string(crashes) + " medals=" + medals();
}

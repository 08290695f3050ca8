/*
 * Records the back wheel's rounded position every EVERY frames while the play screen is up, and
 * compares two traces to name where they part. format and parse carry samples through text as
 * "F:x,y".
 */
#include "replay/RideTrace.h"

#include <charconv>
#include <cmath>

#include "game/app/GAMESCREEN.h"
#include "game/ride/biker.h"

void RideTrace::afterFrame(std::uint64_t frame, const GAMESCREEN& screen) {
    // With EVERY at 30, frames 30, 60 and 90 are sampled. Once the screen is destroyed or has no
    // bike, nothing more is taken, so a trace ends with its ride.
    if (frame % EVERY != 0 || screen.destroyed() || !screen.bike())
        return;
    const auto& wheel = *screen.bike()->wheelBack();
    samples_.push_back({frame, std::lround(wheel.x()), std::lround(wheel.y())});
}

std::string RideTrace::firstDifference(const std::vector<Sample>& expected,
                                       const std::vector<Sample>& actual) {
    // Only the common prefix is compared sample by sample. A length difference is named only when
    // that prefix agrees.
    const std::size_t n = std::min(expected.size(), actual.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (!(expected[i] == actual[i])) {
            return "frame " + std::to_string(expected[i].frame) + ": expected " +
                   format(expected[i]) + ", rode " + format(actual[i]);
        }
    }
    if (expected.size() > n)
        return "the ride ended before frame " + std::to_string(expected[n].frame);
    if (actual.size() > n)
        return "the ride went on to frame " + std::to_string(actual[n].frame);
    return "";
}

std::string RideTrace::format(const Sample& s) {
    return std::to_string(s.frame) + ":" + std::to_string(s.x) + "," + std::to_string(s.y);
}

bool RideTrace::parse(const std::string& word, Sample& sample) {
    const char* p = word.data();
    const char* end = p + word.size();
    auto number = [&](auto& out, char stop) {
        auto [next, ec] = std::from_chars(p, end, out);
        if (ec != std::errc() || (stop != 0 && (next == end || *next != stop)) ||
            (stop == 0 && next != end))
            return false;
        // Steps past the separator. The last number (stop 0) must end the word, so "30:12,7x"
        // fails.
        p = next + (stop != 0);
        return true;
    };
    return number(sample.frame, ':') && number(sample.x, ',') && number(sample.y, 0);
}

#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <istream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "replay/RideTrace.h"
#include "runtime/backend/headless/InputScript.h"

// A bad replay file; the message names the file and the line ("ride.replay:3: ...").
class ReplayError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The input of one ride: the level, the frame rate, the seed and the timed input events, in
// plain text:
//   bmx-replay 1              the format and its version, always the first line
//   level N                   the level ridden, 1-15
//   fps X                     frames per second, 1-1000 (default 30)
//   seed S                    seed of the random generator (default 1)
//   frames N                  optional: stop after N frames (1-18000) even if the ride goes on
//   F keydown CODE ...        timed events, as in a headless input file
// Each setting is given at most once. '#' starts a comment; "# expect: result: ..." keeps the
// result the ride is known to give, and "# trace: F:x,y ..." lines where the rider was on the way
// (see RideTrace).
struct Replay {
    static constexpr int VERSION = 1;
    static constexpr const char* MAGIC = "bmx-replay";
    // Runs without a "frames" line stop here at the latest (ten minutes at 30 fps); a "frames"
    // line asks for no more.
    static constexpr std::uint64_t DEFAULT_FRAME_LIMIT = 18000;
    // The largest replay read: far more than the events and trace of its longest ride.
    static constexpr std::size_t MAX_FILE_BYTES = 16u << 20;

    int level = 1;
    double fps = 30.0;
    std::uint32_t seed = 1;
    std::uint64_t frames = 0;  // 0: until the play screen closes or DEFAULT_FRAME_LIMIT
    rt::InputScript events;
    std::string expect;                    // the expected result line, empty when none is recorded
    std::vector<RideTrace::Sample> trace;  // the expected trace, empty when none is recorded

    static Replay load(const std::filesystem::path& path);
    static Replay parse(std::istream& in, const std::string& fileName);
    // Writes the text form that parse reads back.
    void write(std::ostream& out) const;

    std::uint64_t frameLimit() const { return frames != 0 ? frames : DEFAULT_FRAME_LIMIT; }
};

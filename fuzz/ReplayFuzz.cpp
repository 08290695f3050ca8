// libFuzzer target: any bytes as a replay file. Reading must never crash; a replay that is
// accepted has a frame rate that is a number in range, is bounded in length, and comes back
// unchanged when written and read again.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz/Check.h"
#include "replay/Replay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    Replay replay;
    try {
        replay = Replay::parse(in, "fuzz.replay");
    } catch (const ReplayError&) {
        return 0;
    }
    check(std::isfinite(replay.fps) && replay.fps > 0, "the frame rate is a positive number");
    check(replay.frameLimit() <= Replay::DEFAULT_FRAME_LIMIT, "the ride is at most 18000 frames");

    std::ostringstream written;
    replay.write(written);
    std::istringstream again(written.str());
    const Replay back = Replay::parse(again, "written.replay");
    check(back.level == replay.level && back.seed == replay.seed && back.frames == replay.frames,
          "level, seed and frames read back as written");
    check(back.fps == replay.fps, "the frame rate reads back exactly as written");
    check(back.events.events() == replay.events.events(), "the events read back as written");
    check(back.expect == replay.expect, "the expected result reads back as written");
    return 0;
}

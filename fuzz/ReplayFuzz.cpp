// libFuzzer target: any bytes as a replay file. Reading must never crash; a replay that is
// accepted has a frame rate that is a number in range, is bounded in length, and comes back
// unchanged when written and read again.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "app/replay/Replay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    Replay replay;
    try {
        replay = Replay::parse(in, "fuzz.replay");
    } catch (const ReplayError&) {
        return 0;
    }
    if (!std::isfinite(replay.fps) || replay.fps <= 0 ||
        replay.frameLimit() > Replay::DEFAULT_FRAME_LIMIT)
        std::abort();

    std::ostringstream written;
    replay.write(written);
    std::istringstream again(written.str());
    const Replay back = Replay::parse(again, "written.replay");
    if (back.level != replay.level || back.fps != replay.fps || back.seed != replay.seed ||
        back.frames != replay.frames || back.events.events() != replay.events.events() ||
        back.expect != replay.expect)
        std::abort();
    return 0;
}

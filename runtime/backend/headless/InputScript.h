#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <istream>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/backend/headless/FrameLimit.h"

namespace rt {

// One timed input of a headless run.
struct ScriptedInput {
    enum class Kind {
        KeyDown,
        KeyUp,
        Click,
        TouchBegin,
        TouchMove,
        TouchEnd,
        Activate,
        Deactivate
    };

    std::uint64_t frame = 1;  // delivered at the start of this tick (the first tick is 1)
    Kind kind = Kind::KeyDown;
    std::uint32_t keyCode = 0;  // key events
    std::int32_t touchId = 0;   // touch events
    double x = 0.0;             // click and touch events, stage pixels
    double y = 0.0;

    bool operator==(const ScriptedInput&) const = default;
};

// A bad line of an input file; the message names the file and the line ("in.txt:3: ...").
class InputScriptError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The timed inputs of a headless run, read from a text file with one event per line:
//   F keydown CODE | F keyup CODE | F click X Y | F touchbegin ID X Y | F touchmove ID X Y |
//   F touchend ID X Y | F activate | F deactivate
// F is the frame number from 1 to MAX_FRAME. '#' starts a comment; blank lines are ignored. Events
// of one frame keep their file order.
class InputScript {
  public:
    // The largest file read: some sixty events for each of a million frames. A larger one (or a
    // pipe, a device) is refused as no input file rather than read without end.
    static constexpr std::size_t MAX_FILE_BYTES = 64u << 20;

    InputScript() = default;
    // Events built in code (tools); kept in frame order, stable.
    explicit InputScript(std::vector<ScriptedInput> events);

    // Reads the whole file (a plain file of at most MAX_FILE_BYTES); throws InputScriptError at the
    // first bad line, so a run with a faulty file never starts.
    static InputScript load(const std::filesystem::path& path);
    static InputScript parse(std::istream& in, const std::string& fileName);
    // One event as a line of such a file (without the newline): what parse reads back.
    static std::string format(const ScriptedInput& event);

    const std::vector<ScriptedInput>& events() const { return events_; }
    // The events delivered at the start of the given frame, in file order.
    std::span<const ScriptedInput> eventsAt(std::uint64_t frame) const;
    std::uint64_t lastFrame() const { return events_.empty() ? 0 : events_.back().frame; }

  private:
    std::vector<ScriptedInput> events_;  // sorted by frame, stable
};

}  // namespace rt

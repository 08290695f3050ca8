/*
 * Reads input files into event lists sorted by frame and writes events back in the same line
 * format. One table ties each event name to its kind and argument names. parse uses it to find the
 * kind and count the expected arguments, and format uses it to find the name. The constructor
 * stable-sorts events by frame, which eventsAt's binary search relies on.
 */
#include "runtime/backend/headless/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "runtime/storage/RegularFile.h"
#include "runtime/value/Conversions.h"

namespace rt {

namespace {

// arguments holds space-separated names whose count is the number of arguments, so "ID X Y" means
// three.
struct KindInfo {
    const char* name;
    ScriptedInput::Kind kind;
    const char* arguments;  // what follows the name, for messages
};

// Each Kind has exactly one row, so format's lookup always finds one.
constexpr KindInfo kinds[] = {
    {"keydown", ScriptedInput::Kind::KeyDown, "CODE"},
    {"keyup", ScriptedInput::Kind::KeyUp, "CODE"},
    {"click", ScriptedInput::Kind::Click, "X Y"},
    {"touchbegin", ScriptedInput::Kind::TouchBegin, "ID X Y"},
    {"touchmove", ScriptedInput::Kind::TouchMove, "ID X Y"},
    {"touchend", ScriptedInput::Kind::TouchEnd, "ID X Y"},
    {"activate", ScriptedInput::Kind::Activate, ""},
    {"deactivate", ScriptedInput::Kind::Deactivate, ""},
};

template <class T>
bool parseInteger(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Also refuses "inf" and "nan", which from_chars accepts, so coordinates are always finite.
bool parseNumber(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

}  // namespace

std::string InputScript::format(const ScriptedInput& event) {
    const auto* info = std::find_if(std::begin(kinds), std::end(kinds),
                                    [&](const KindInfo& k) { return k.kind == event.kind; });
    std::ostringstream out;
    // Writes only the arguments the kind takes, in the order and count that parse checks.
    out << event.frame << ' ' << info->name;
    switch (event.kind) {
        case ScriptedInput::Kind::KeyDown:
        case ScriptedInput::Kind::KeyUp:
            out << ' ' << event.keyCode;
            break;
        case ScriptedInput::Kind::Click:
            out << ' ' << numberToString(event.x) << ' ' << numberToString(event.y);
            break;
        case ScriptedInput::Kind::TouchBegin:
        case ScriptedInput::Kind::TouchMove:
        case ScriptedInput::Kind::TouchEnd:
            out << ' ' << event.touchId << ' ' << numberToString(event.x) << ' '
                << numberToString(event.y);
            break;
        case ScriptedInput::Kind::Activate:
        case ScriptedInput::Kind::Deactivate:
            break;
    }
    return out.str();
}

InputScript InputScript::load(const std::filesystem::path& path) {
    // Any outcome other than Read stops the load, and the message gives the reason.
    const FileRead file = readRegularFile(path, MAX_FILE_BYTES);
    if (file.outcome != FileRead::Outcome::Read)
        throw InputScriptError(path.string() + ": cannot open the input file (" +
                               file.whyNotRead() + ")");
    std::istringstream in(file.text);
    return parse(in, path.string());
}

InputScript InputScript::parse(std::istream& in, const std::string& fileName) {
    InputScript script;
    std::string line;
    // Every line read is counted, blank and comment lines too, so messages point at the file's own
    // line.
    for (int lineNumber = 1; std::getline(in, line); ++lineNumber) {
        // fail throws, so any check that calls it ends the whole parse at this line.
        auto fail = [&](const std::string& message) {
            throw InputScriptError(fileName + ":" + std::to_string(lineNumber) + ": " + message);
        };
        // Everything from the first '#' on is dropped, so "5 click 1 2 # tap" leaves four words.
        if (auto hash = line.find('#'); hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> tokens;
        for (std::string word; words >> word;)
            tokens.push_back(word);
        // Blank and comment-only lines give no words and are skipped.
        if (tokens.empty())
            continue;

        ScriptedInput event;
        // Frame 0 and frames over MAX_FRAME are refused; "-3" already fails to parse, as frame is
        // unsigned.
        if (!parseInteger(tokens[0], event.frame) || event.frame < 1 || event.frame > MAX_FRAME) {
            fail("'" + tokens[0] + "' is not a frame number (a whole number from 1 to " +
                 std::to_string(MAX_FRAME) + ")");
        }
        if (tokens.size() < 2)
            fail("an event name must follow the frame number");
        const auto* info = std::find_if(std::begin(kinds), std::end(kinds),
                                        [&](const KindInfo& k) { return tokens[1] == k.name; });
        if (info == std::end(kinds)) {
            fail("unknown event '" + tokens[1] +
                 "' (expected keydown, keyup, click, touchbegin, touchmove, touchend, activate "
                 "or deactivate)");
        }
        event.kind = info->kind;
        // expected counts the words in the table's argument names: 2 for click, 0 for activate.
        std::vector<std::string> args(tokens.begin() + 2, tokens.end());
        std::size_t expected = 0;
        std::istringstream names(info->arguments);
        for (std::string name; names >> name;)
            ++expected;
        // For example, "3 click 10" fails with "'click' takes 2 arguments (F click X Y), got 1".
        if (args.size() != expected) {
            std::string usage = std::string("F ") + info->name;
            if (*info->arguments)
                usage += std::string(" ") + info->arguments;
            fail("'" + tokens[1] + "' takes " + std::to_string(expected) + " argument" +
                 (expected == 1 ? "" : "s") + " (" + usage + "), got " +
                 std::to_string(args.size()));
        }
        // Fills x and y from two adjacent arguments: from 0 for click, and from 1 for touches,
        // after the id.
        auto coordinates = [&](std::size_t from) {
            if (!parseNumber(args[from], event.x))
                fail("'" + args[from] + "' is not a number");
            if (!parseNumber(args[from + 1], event.y)) {
                fail("'" + args[from + 1] + "' is not a number");
            }
        };
        switch (event.kind) {
            case ScriptedInput::Kind::KeyDown:
            case ScriptedInput::Kind::KeyUp:
                // keyCode is unsigned 32-bit, so negative codes and codes above its range fail to
                // parse.
                if (!parseInteger(args[0], event.keyCode)) {
                    fail("'" + args[0] + "' is not a key code (a whole number from 0)");
                }
                break;
            case ScriptedInput::Kind::Click:
                coordinates(0);
                break;
            case ScriptedInput::Kind::TouchBegin:
            case ScriptedInput::Kind::TouchMove:
            case ScriptedInput::Kind::TouchEnd:
                // touchId is signed, so negatives parse and are refused here.
                if (!parseInteger(args[0], event.touchId) || event.touchId < 0) {
                    fail("'" + args[0] + "' is not a touch id (a whole number from 0)");
                }
                coordinates(1);
                break;
            case ScriptedInput::Kind::Activate:
            case ScriptedInput::Kind::Deactivate:
                break;
        }
        script.events_.push_back(event);
    }
    // bad() is a failure of the stream itself, not the end of input that also ends the loop.
    if (in.bad())
        throw InputScriptError(fileName + ": read error");
    // The events go through the constructor so they are sorted by frame. The stable sort keeps
    // file order within a frame even when the file lists frames out of order.
    return InputScript(std::move(script.events_));
}

InputScript::InputScript(std::vector<ScriptedInput> events) : events_(std::move(events)) {
    std::stable_sort(
        events_.begin(), events_.end(),
        [](const ScriptedInput& a, const ScriptedInput& b) { return a.frame < b.frame; });
}

std::span<const ScriptedInput> InputScript::eventsAt(std::uint64_t frame) const {
    // A binary search finds the first event at or after the frame, and the scan stops at the next
    // later frame. With events at frames 3, 5, 5 and 8, frame 5 gives the middle two and frame 4
    // an empty span.
    auto first =
        std::lower_bound(events_.begin(), events_.end(), frame,
                         [](const ScriptedInput& e, std::uint64_t f) { return e.frame < f; });
    auto last = std::find_if(first, events_.end(),
                             [&](const ScriptedInput& e) { return e.frame != frame; });
    return {first, last};
}

}  // namespace rt

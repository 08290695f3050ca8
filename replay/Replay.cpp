/*
 * Reads and writes the text form of a replay. load reads the file, capped at MAX_FILE_BYTES, and
 * hands its text to parse. parse checks the magic and version line, takes the settings and the
 * expect and trace comments, and passes the rest to InputScript::parse with each header line
 * blanked. write emits the same layout in a fixed order, so parse reads it back.
 */
#include "replay/Replay.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <map>
#include <sstream>
#include <vector>

#include "runtime/storage/RegularFile.h"
#include "runtime/value/Conversions.h"

namespace {

constexpr int LEVEL_COUNT = 15;
constexpr const char* EXPECT_PREFIX = "# expect: ";
constexpr const char* TRACE_PREFIX = "# trace:";
// Samples per trace line that write emits; parse accepts any number per line.
constexpr std::size_t TRACE_PER_LINE = 10;

// Whole-string parse: leading spaces, a '+', trailing characters or a value out of T's range fail.
// Example: "12" succeeds, "12x" fails since ptr stops at 'x'.
template <class T>
bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

Replay Replay::load(const std::filesystem::path& path) {
    const rt::FileRead file = rt::readRegularFile(path, MAX_FILE_BYTES);
    if (file.outcome != rt::FileRead::Outcome::Read)
        throw ReplayError(path.string() + ": cannot open the replay (" + file.whyNotRead() + ")");
    std::istringstream in(file.text);
    return parse(in, path.string());
}

Replay Replay::parse(std::istream& in, const std::string& fileName) {
    Replay replay;
    // Header lines are blanked out of the event text, so event errors keep their line numbers.
    std::ostringstream eventText;
    std::string line;
    int lineNumber = 0;
    auto fail = [&](const std::string& message) {
        throw ReplayError(fileName + ":" + std::to_string(lineNumber) + ": " + message);
    };

    if (!std::getline(in, line)) {
        lineNumber = 1;
        fail("empty file; a replay starts with the line 'bmx-replay " + std::to_string(VERSION) +
             "'");
    }
    lineNumber = 1;
    {
        std::istringstream words(line);
        std::string magic, version, extra;
        words >> magic >> version;
        int number = 0;
        // The first line must be exactly two words, the magic and a whole number; a third word
        // fails.
        if (magic != MAGIC || !parseNumber(version, number) || (words >> extra)) {
            fail("not a replay; the first line must be 'bmx-replay " + std::to_string(VERSION) +
                 "'");
        }
        if (number != VERSION) {
            fail("replay format version " + version + " is not supported (this game plays " +
                 std::to_string(VERSION) + "); record the ride again");
        }
    }
    eventText << '\n';

    // Line of each setting met so far: a second one is an error, not "the last one wins".
    std::map<std::string, int> settingLine;
    while (std::getline(in, line)) {
        ++lineNumber;
        // Expect and trace are read before the comment is cut off below; a later expect line
        // replaces an earlier one, while trace lines add up.
        if (line.rfind(EXPECT_PREFIX, 0) == 0)
            replay.expect = line.substr(std::string(EXPECT_PREFIX).size());
        if (line.rfind(TRACE_PREFIX, 0) == 0) {
            std::istringstream samples(line.substr(std::string(TRACE_PREFIX).size()));
            for (std::string word; samples >> word;) {
                RideTrace::Sample sample;
                if (!RideTrace::parse(word, sample))
                    fail("trace sample '" + word + "' is not FRAME:X,Y");
                replay.trace.push_back(sample);
            }
        }
        // Everything from the first '#' on is dropped before splitting into words.
        std::string content = line.substr(0, line.find('#'));
        std::istringstream words(content);
        std::vector<std::string> tokens;
        for (std::string word; words >> word;)
            tokens.push_back(word);
        // A setting starts with a non-digit word; empty, comment-only and digit-led lines go to
        // the event text whole, comments included.
        const bool header = !tokens.empty() && !tokens[0].empty() &&
                            !std::isdigit(static_cast<unsigned char>(tokens[0][0]));
        if (!header) {
            eventText << line << '\n';
            continue;
        }
        eventText << '\n';
        const std::string& key = tokens[0];
        // "level 3" passes; "level" or "level 3 4" fails.
        if (tokens.size() != 2)
            fail("'" + key + "' takes exactly one value");
        const std::string& value = tokens[1];
        // On a duplicate, emplace returns the existing entry, whose value is the first line.
        if (const auto [first, isNew] = settingLine.emplace(key, lineNumber); !isNew)
            fail("a second '" + key + "' line (the first is line " + std::to_string(first->second) +
                 ")");
        if (key == "level") {
            if (!parseNumber(value, replay.level) || replay.level < 1 || replay.level > LEVEL_COUNT)
                fail("level '" + value + "' is not a level number (1-15)");
        } else if (key == "fps") {
            // from_chars also reads inf and nan, so isfinite is checked besides the range.
            if (!parseNumber(value, replay.fps) || !std::isfinite(replay.fps) || replay.fps < 1 ||
                replay.fps > 1000)
                fail("fps '" + value + "' is not a frame rate (1-1000)");
        } else if (key == "seed") {
            if (!parseNumber(value, replay.seed))
                fail("seed '" + value + "' is not a whole number (0-4294967295)");
        } else if (key == "frames") {
            if (!parseNumber(value, replay.frames) || replay.frames < 1 ||
                replay.frames > DEFAULT_FRAME_LIMIT) {
                fail("frames '" + value + "' is not a frame count (a whole number from 1 to " +
                     std::to_string(DEFAULT_FRAME_LIMIT) + ")");
            }
        } else {
            fail("unknown setting '" + key + "' (expected level, fps, seed or frames)");
        }
    }
    // Only level is required; the others keep their defaults (fps 30, seed 1, frames 0).
    if (!settingLine.contains("level")) {
        lineNumber = 1;
        fail("the replay names no level (a line 'level N' is missing)");
    }
    std::istringstream events(eventText.str());
    // Event errors are rethrown as ReplayError with InputScript's message.
    try {
        replay.events = rt::InputScript::parse(events, fileName);
    } catch (const rt::InputScriptError& e) {
        throw ReplayError(e.what());
    }
    return replay;
}

void Replay::write(std::ostream& out) const {
    out << MAGIC << ' ' << VERSION << '\n';
    out << "level " << level << '\n';
    out << "fps " << rt::numberToString(fps) << '\n';
    out << "seed " << seed << '\n';
    // frames 0 writes no line, which parse reads back as 0.
    if (frames != 0)
        out << "frames " << frames << '\n';
    if (!expect.empty())
        out << EXPECT_PREFIX << expect << '\n';
    // At most 10 samples per line: 23 samples give lines of 10, 10 and 3.
    for (std::size_t i = 0; i < trace.size(); i += TRACE_PER_LINE) {
        out << TRACE_PREFIX;
        for (std::size_t k = i; k < std::min(trace.size(), i + TRACE_PER_LINE); ++k)
            out << ' ' << RideTrace::format(trace[k]);
        out << '\n';
    }
    for (const rt::ScriptedInput& e : events.events())
        out << rt::InputScript::format(e) << '\n';
}

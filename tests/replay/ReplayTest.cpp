/*
 * Checks how replay text files are read, written and rejected, how two ride traces are compared
 * and how a ride's result line and medals are spelled. The parse and errorOf helpers feed a string
 * through Replay::parse and hand back either the replay or the ReplayError message, so each test
 * compares plain values or message text. Round trips write a parsed replay and parse the output
 * again, showing that nothing written is lost or changed.
 */
#include "replay/Replay.h"

#include <gtest/gtest.h>

#include <sstream>

#include "replay/RideResult.h"

namespace {

// Every replay here is named "ride.replay", which is why each expected error message begins with
// that name.
Replay parse(const std::string& text) {
    std::istringstream in(text);
    return Replay::parse(in, "ride.replay");
}

// Gives the ReplayError message, or an empty string when the text parses; any other exception
// passes on to the test.
std::string errorOf(const std::string& text) {
    try {
        parse(text);
    } catch (const ReplayError& e) {
        return e.what();
    }
    return "";
}

// Header settings, comments and events may come in any order. A "#" later on a line starts a
// comment, and "# expect:" gives the expected result line.
TEST(Replay, ReadsHeaderEventsAndExpectedResult) {
    const Replay r = parse(
        "bmx-replay 1\n"
        "level 7\n"
        "fps 60\n"
        "seed 42\n"
        "# expect: result: level=7 finished=0\n"
        "12 keydown 38\n"
        "13 keyup 38   # released\n"
        "frames 900\n"
        "5 keyup 32\n");
    EXPECT_EQ(r.level, 7);
    EXPECT_EQ(r.fps, 60);
    EXPECT_EQ(r.seed, 42u);
    EXPECT_EQ(r.frames, 900u);
    EXPECT_EQ(r.frameLimit(), 900u);
    EXPECT_EQ(r.expect, "result: level=7 finished=0");
    ASSERT_EQ(r.events.events().size(), 3u);
    // The frame 5 event, last in the text, comes first once read.
    EXPECT_EQ(r.events.events()[0].frame, 5u);  // kept in frame order
    EXPECT_EQ(r.events.events()[0].keyCode, 32u);
    EXPECT_EQ(r.events.events()[2].kind, rt::ScriptedInput::Kind::KeyUp);
}

// With no fps, seed or frames line the values are 30, 1 and DEFAULT_FRAME_LIMIT. The events,
// touchbegin with its numbers included, must come back equal after write and parse.
TEST(Replay, DefaultsAndWriteReadsBack) {
    Replay r = parse("bmx-replay 1\nlevel 3\n1 keydown 38\n2 touchbegin 1 10.5 20\n");
    EXPECT_EQ(r.fps, 30);
    EXPECT_EQ(r.seed, 1u);
    EXPECT_EQ(r.frameLimit(), Replay::DEFAULT_FRAME_LIMIT);
    r.expect = "result: level=3";
    r.frames = 77;
    std::ostringstream out;
    r.write(out);
    const Replay back = parse(out.str());
    EXPECT_EQ(back.level, 3);
    EXPECT_EQ(back.frames, 77u);
    EXPECT_EQ(back.expect, "result: level=3");
    EXPECT_EQ(back.events.events(), r.events.events());
}

TEST(Replay, FrameRateReadsBackExactlyAndFramesReachTheLimit) {
    // Each frame rate must come back bit for bit, so write needs enough digits for values such as
    // 100/3 or 59.999999999999993.
    for (const double fps : {30.1234567, 100.0 / 3.0, 29.97, 1.0, 1000.0, 59.999999999999993}) {
        Replay r = parse("bmx-replay 1\nlevel 1\nframes 18000\n");
        // 18000 frames is accepted and equals DEFAULT_FRAME_LIMIT; the cases below reject 18001.
        EXPECT_EQ(r.frames, Replay::DEFAULT_FRAME_LIMIT);
        r.fps = fps;
        std::ostringstream out;
        r.write(out);
        EXPECT_EQ(parse(out.str()).fps, fps) << out.str();
    }
    Replay r = parse("bmx-replay 1\nlevel 1\nfps 30.1234567\n");
    std::ostringstream out;
    r.write(out);
    // A rate typed short must also be written short, not padded out with further digits.
    EXPECT_NE(out.str().find("\nfps 30.1234567\n"), std::string::npos) << out.str();
}

TEST(Replay, BadFilesNameTheLine) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"", "ride.replay:1: empty file"},
        {"level 1\n", "ride.replay:1: not a replay"},
        {"bmx-replay 2\nlevel 1\n", "ride.replay:1: replay format version 2 is not supported"},
        {"bmx-replay 1\n", "ride.replay:1: the replay names no level"},
        {"bmx-replay 1\nlevel 16\n", "ride.replay:2: level '16' is not a level number"},
        {"bmx-replay 1\nlevel 1\nfps 0\n", "ride.replay:3: fps '0'"},
        {"bmx-replay 1\nlevel 1\nseed -1\n", "ride.replay:3: seed '-1'"},
        {"bmx-replay 1\nlevel 1\nframes 0\n", "ride.replay:3: frames '0'"},
        {"bmx-replay 1\nlevel 1\nframes 18001\n", "ride.replay:3: frames '18001'"},
        {"bmx-replay 1\nlevel 1\nframes 18446744073709551615\n",
         "ride.replay:3: frames '18446744073709551615' is not a frame count (a whole number from 1 "
         "to 18000)"},
        {"bmx-replay 1\nlevel 1\nfps nan\n", "ride.replay:3: fps 'nan'"},
        {"bmx-replay 1\nlevel 1\nfps inf\n", "ride.replay:3: fps 'inf'"},
        {"bmx-replay 1\nlevel 1\n1000001 keydown 32\n", "ride.replay:3: '1000001' is not a frame"},
        {"bmx-replay 1\nlevel 4\nfps 30\n# the level again\nlevel 5\n",
         "ride.replay:5: a second 'level' line (the first is line 2)"},
        {"bmx-replay 1\nlevel 4\nfps 30\nfps 60\n", "ride.replay:4: a second 'fps' line"},
        {"bmx-replay 1\nlevel 1\nspeed 3\n", "ride.replay:3: unknown setting 'speed'"},
        {"bmx-replay 1\nlevel\n", "ride.replay:2: 'level' takes exactly one value"},
        {"bmx-replay 1\nlevel 1\n\n4 jump 38\n", "ride.replay:4: unknown event 'jump'"},
    };
    for (const auto& c : cases) {
        const std::string error = errorOf(c.text);
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << c.text << " gave: " << error;
    }
}

// Samples are FRAME:X,Y, several to a "# trace:" line, gathered from every such line in order.
TEST(Replay, TraceReadsBackAndNamesWhereARideWentApart) {
    Replay replay = parse(
        "bmx-replay 1\nlevel 2\n# trace: 30:-100,250 60:-40,251\n"
        "# trace: 90:12,-3\n5 keydown 32\n");
    ASSERT_EQ(replay.trace.size(), 3u);
    EXPECT_EQ(replay.trace[2], (RideTrace::Sample{90, 12, -3}));
    std::ostringstream out;
    replay.write(out);
    EXPECT_EQ(parse(out.str()).trace, replay.trace);

    auto rode = replay.trace;
    EXPECT_EQ(RideTrace::firstDifference(replay.trace, rode), "");
    rode[1].y = 260;
    // The first sample that differs is named by its frame, with the recorded and the ridden sample
    // side by side.
    EXPECT_EQ(RideTrace::firstDifference(replay.trace, rode),
              "frame 60: expected 60:-40,251, rode 60:-40,260");
    rode.resize(1);
    // A shorter ride is told apart from a longer one by naming the first frame that only one side
    // has.
    EXPECT_EQ(RideTrace::firstDifference(replay.trace, rode), "the ride ended before frame 60");
    EXPECT_EQ(RideTrace::firstDifference(rode, replay.trace), "the ride went on to frame 60");

    // A sample without its Y value fails the whole file, naming the line.
    EXPECT_EQ(errorOf("bmx-replay 1\nlevel 2\n# trace: 30:1,2 30:1\n"),
              "ride.replay:3: trace sample '30:1' is not FRAME:X,Y");
}

// Medals come only with the finish: nocrash with no crash, score at the target score, tokens with
// every token of the level taken, and "none" when nothing is earned.
TEST(RideResult, LineAndMedals) {
    RideResult r;
    r.level = 4;
    r.finished = true;
    r.frames = 1200;
    r.score = 9000;
    r.targetScore = 9000;
    r.tokens = 2;
    r.tokensInLevel = 3;
    EXPECT_EQ(r.line(),
              "result: level=4 finished=1 frames=1200 score=9000 tokens=2/3 crashes=0 "
              "medals=nocrash,score");
    r.tokens = 3;
    EXPECT_EQ(r.medals(), "nocrash,score,tokens");
    r.crashes = 1;
    EXPECT_EQ(r.medals(), "score,tokens");
    r.finished = false;  // nothing is earned without the finish
    EXPECT_EQ(r.medals(), "none");
}

}  // namespace

#include "runtime/backend/headless/InputScript.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include "tests/support/GuardedFifo.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

using Kind = rt::ScriptedInput::Kind;

rt::InputScript parse(const std::string& text) {
    std::istringstream in(text);
    return rt::InputScript::parse(in, "moves.txt");
}

TEST(InputScript, ReadsEveryKindOfEventSkippingCommentsAndBlankLines) {
    auto script = parse(
        "# a test ride\n"
        "\n"
        "3 keydown 38   # jump\n"
        "  4 keyup 38\n"
        "5 click 400 240.5\n"
        "6 touchbegin 1 10.25 -20\n"
        "6 touchmove 1 12 22\n"
        "7 touchend 1 12 22\n"
        "8 deactivate\n"
        "9\tactivate\n");
    const std::vector<rt::ScriptedInput> expected = {
        {3, Kind::KeyDown, 38, 0, 0, 0},    {4, Kind::KeyUp, 38, 0, 0, 0},
        {5, Kind::Click, 0, 0, 400, 240.5}, {6, Kind::TouchBegin, 0, 1, 10.25, -20},
        {6, Kind::TouchMove, 0, 1, 12, 22}, {7, Kind::TouchEnd, 0, 1, 12, 22},
        {8, Kind::Deactivate, 0, 0, 0, 0},  {9, Kind::Activate, 0, 0, 0, 0},
    };
    EXPECT_EQ(script.events(), expected);
    EXPECT_EQ(script.lastFrame(), 9u);

    // Written back one line per event, every kind reads back as it was.
    std::string written;
    for (const rt::ScriptedInput& event : expected)
        written += rt::InputScript::format(event) + "\n";
    EXPECT_EQ(parse(written).events(), expected);
    EXPECT_EQ(rt::InputScript::format(expected[3]), "6 touchbegin 1 10.25 -20");
    // Coordinates keep every digit: a recorded ride plays back exactly.
    const rt::ScriptedInput precise{1, Kind::Click, 0, 0, 100.1234567, 1e-7};
    EXPECT_EQ(rt::InputScript::format(precise), "1 click 100.1234567 1e-7");
    EXPECT_EQ(parse(rt::InputScript::format(precise) + "\n").events().front(), precise);
}

TEST(InputScript, FrameNumbersGoUpToTheLimit) {
    EXPECT_EQ(parse("1000000 keyup 32\n").lastFrame(), rt::MAX_FRAME);
}

TEST(InputScript, GroupsEventsByFrameKeepingFileOrderWithinAFrame) {
    auto script = parse("5 keydown 1\n2 keydown 2\n5 keydown 3\n2 keyup 4\n");
    auto at2 = script.eventsAt(2);
    ASSERT_EQ(at2.size(), 2u);
    EXPECT_EQ(at2[0].keyCode, 2u);
    EXPECT_EQ(at2[1].keyCode, 4u);
    auto at5 = script.eventsAt(5);
    ASSERT_EQ(at5.size(), 2u);
    EXPECT_EQ(at5[0].keyCode, 1u);
    EXPECT_EQ(at5[1].keyCode, 3u);
    EXPECT_TRUE(script.eventsAt(3).empty());
    EXPECT_TRUE(script.eventsAt(6).empty());
}

struct BadLine {
    std::string line;
    std::string mentions;  // part of the message after "moves.txt:2: "
};

// Shown in failure messages and test lists as the line, not as the struct's bytes.
void PrintTo(const BadLine& bad, std::ostream* out) {
    *out << '"' << bad.line << '"';
}

// "line_" and the line with every character other than a letter or digit as '_': "4 click 10 y"
// is line_4_click_10_y. The prefix keeps a name such as "4" from being taken for an index.
std::string lineName(const testing::TestParamInfo<BadLine>& info) {
    std::string name = "line_" + info.param.line;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
}

class InputScriptBadLine : public testing::TestWithParam<BadLine> {};

TEST_P(InputScriptBadLine, IsRejectedNamingFileAndLine) {
    // The bad line is the second one, so the number in the message is not a default.
    const std::string text = "1 keydown 32\n" + GetParam().line + "\n3 keyup 32\n";
    try {
        parse(text);
        FAIL() << "accepted: " << GetParam().line;
    } catch (const rt::InputScriptError& e) {
        const std::string message = e.what();
        EXPECT_EQ(message.rfind("moves.txt:2: ", 0), 0u) << message;
        EXPECT_NE(message.find(GetParam().mentions), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, InputScriptBadLine,
    testing::Values(
        BadLine{"0 keydown 32", "frame number"}, BadLine{"-1 keydown 32", "frame"},
        BadLine{"x keydown 32", "frame number"}, BadLine{"2.5 keyup 32", "frame"},
        BadLine{"4", "event name"}, BadLine{"4 jump", "unknown event 'jump'"},
        BadLine{"4 KEYDOWN 32", "unknown event"}, BadLine{"4 keydown", "takes 1 argument"},
        BadLine{"4 keydown 32 33", "got 2"}, BadLine{"4 keydown space", "key code"},
        BadLine{"4 keyup -3", "key code"}, BadLine{"4 click 10", "takes 2"},
        BadLine{"4 click 10 y", "'y' is not a number"}, BadLine{"4 click nan 1", "not a number"},
        BadLine{"4 touchbegin 10 20", "takes 3"}, BadLine{"4 touchmove -1 10 20", "touch id"},
        BadLine{"4 touchend 1 10 20 30", "got 4"}, BadLine{"4 activate now", "takes 0 arguments"},
        BadLine{"1000001 keydown 32", "not a frame number (a whole number from 1 to 1000000)"},
        BadLine{"18446744073709551616 keydown 32", "frame number"}),
    lineName);

TEST(InputScript, MissingFileIsNamed) {
    try {
        rt::InputScript::load("/nonexistent/moves.txt");
        FAIL();
    } catch (const rt::InputScriptError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/moves.txt"), std::string::npos);
    }
}

// An input file is read whole before the run: what is no plain file of an input file's size
// at its name is refused with the file named (exit code 2), neither hanging nor filling memory.
TEST(InputScript, WhatIsNoPlainFileOfItsSizeIsRefused) {
    TempFolder dir("bmx-input");
    const fs::path huge = dir / "huge.txt";
    std::ofstream(huge) << "1 keydown 32\n";
    fs::resize_file(huge, rt::InputScript::MAX_FILE_BYTES + 1);
    fs::create_symlink("/dev/zero", dir / "zero.txt");
    const GuardedFifo fifo(dir / "fifo.txt");
    const struct {
        fs::path file;
        std::string reason;
    } cases[] = {
        {dir / "fifo.txt", "it is a named pipe, not a file"},
        {dir / "zero.txt", "it is a device, not a file"},
        {huge, "more than the 64 MB it may hold"},
        {dir.path(), "it is a folder, not a file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        try {
            rt::InputScript::load(c.file);
            ADD_FAILURE() << "read";
        } catch (const rt::InputScriptError& e) {
            const std::string said = e.what();
            EXPECT_TRUE(said.starts_with(c.file.string() + ": cannot open the input file ("))
                << said;
            EXPECT_NE(said.find(c.reason), std::string::npos) << said;
        }
    }
}

}  // namespace

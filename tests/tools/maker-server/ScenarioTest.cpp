#include "tools/maker-server/Scenario.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using maker::Scenario;
using maker::ScenarioError;

TEST(ScenarioTest, RepliesAreServedInOrderThenTheLastRepeats) {
    const Scenario s = Scenario::parse(
        "# comment\n"
        "[reply]\n"
        "type = Update\n"
        "title = Fish & <Chips>\n"
        "\n"
        "[reply]\n"
        "status = 503\n"
        "delay = 20\n"
        "raw = line one\\nline two \\\\ end\n"
        "[reply getSkyCmd.php]\n"
        "raw = cmd1:cmd2\n",
        "t.scenario", ".");
    ASSERT_NE(s.reply("getVersionsV5.php", 0), nullptr);
    EXPECT_EQ(s.reply("getVersionsV5.php", 0)->body,
              "<manifest><type>Update</type><title>Fish &amp; &lt;Chips&gt;</title></manifest>");
    EXPECT_EQ(s.reply("getVersionsV5.php", 0)->status, 200);
    const maker::Reply* second = s.reply("getVersionsV5.php", 1);
    EXPECT_EQ(second->status, 503);
    EXPECT_EQ(second->delayMs, 20);
    EXPECT_EQ(second->body, "line one\nline two \\ end");
    EXPECT_EQ(s.reply("getVersionsV5.php", 99), second);
    EXPECT_EQ(s.reply("getSkyCmd.php", 5)->body, "cmd1:cmd2");
    EXPECT_EQ(s.reply("getAdType.php", 0), nullptr);
}

TEST(ScenarioTest, ErrorsNameTheFileAndLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"type = No\n", "s.scenario:1: a [reply] header must come before its settings"},
        {"[reply]\ntitel = x\n", "s.scenario:2: unknown key 'titel'"},
        {"[reply]\nstatus = abc\n", "s.scenario:2: status must be a whole number, got 'abc'"},
        {"[reply]\nstatus = 99\n", "s.scenario:2: status must be from 100 to 599, got 99"},
        {"[reply]\ndelay = -5\n", "s.scenario:2: delay must be a whole number, got '-5'"},
        {"[reply]\ntype = No\nraw = x\n",
         "s.scenario:3: a reply has one body: manifest elements or one raw body"},
        {"[reply]\n\njust words\n", "s.scenario:3: expected KEY = VALUE, got 'just words'"},
        {"[replay]\n", "s.scenario:1: expected [reply] or [reply SCRIPT], got [replay]"},
        {"[reply]\nraw-file = missing.bin\n", "s.scenario:2: raw-file '"},
    };
    for (const Case& c : cases) {
        try {
            Scenario::parse(c.text, "s.scenario", "/nonexistent");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ScenarioError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

TEST(ScenarioTest, TheCommittedExampleLoads) {
    const Scenario s = Scenario::load(std::filesystem::path(BMX_SOURCE_DIR) /
                                      "tools/maker-server/examples/dialog.scenario");
    ASSERT_NE(s.reply("getVersionsV5.php", 0), nullptr);
    EXPECT_NE(s.reply("getVersionsV5.php", 0)->body.find("<type>Update</type>"), std::string::npos);
}

TEST(ScenarioTest, QueriesAreDecodedInTheirOrder) {
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(maker::decodeQuery("b=2&a=x%26y%3D1&c=a+b%20c&flag&&d=%zz%4"),
              (Pairs{{"b", "2"}, {"a", "x&y=1"}, {"c", "a b c"}, {"flag", ""}, {"d", "%zz%4"}}));
    EXPECT_TRUE(maker::decodeQuery("").empty());
}

}  // namespace

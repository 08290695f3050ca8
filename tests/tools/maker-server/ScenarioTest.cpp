/*
 * Checks maker::Scenario: how scenario text parses into replies per script, how parse errors name
 * the file and line, and how raw-file bodies and scenario files are limited to regular files of
 * bounded size inside the scenario's folder. A ScenarioFiles fixture builds a folder with bodies,
 * links in and out, an oversized file and a named pipe to test those limits. It also loads the
 * committed examples and checks decodeQuery.
 */
#include "tools/maker-server/Scenario.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/TempFolder.h"

namespace {

using maker::Scenario;
using maker::ScenarioError;

TEST(ScenarioTest, RepliesAreServedInOrderThenTheLastRepeats) {
    // A [reply] with no script name serves getVersionsV5.php, as the lookups below show; the last
    // argument is the folder that raw-file names are judged against.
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
    // Manifest keys become elements inside <manifest> in the order given, with &, < and > escaped
    // in their text.
    EXPECT_EQ(s.reply("getVersionsV5.php", 0)->body,
              "<manifest><type>Update</type><title>Fish &amp; &lt;Chips&gt;</title></manifest>");
    EXPECT_EQ(s.reply("getVersionsV5.php", 0)->status, 200);
    const maker::Reply* second = s.reply("getVersionsV5.php", 1);
    EXPECT_EQ(second->status, 503);
    EXPECT_EQ(second->delayMs, 20);
    EXPECT_EQ(second->body, "line one\nline two \\ end");
    // Past the last reply, the same Reply object is returned again, not a copy.
    EXPECT_EQ(s.reply("getVersionsV5.php", 99), second);
    // A script's lone reply serves every index, and a script with no reply gives nullptr.
    EXPECT_EQ(s.reply("getSkyCmd.php", 5)->body, "cmd1:cmd2");
    EXPECT_EQ(s.reply("getAdType.php", 0), nullptr);
}

TEST(ScenarioTest, ErrorsNameTheFileAndLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    // A negative delay fails as not a whole number, while a value too large for any integer is
    // reported as out of range.
    const Case cases[] = {
        {"type = No\n", "s.scenario:1: a [reply] header must come before its settings"},
        {"[reply]\ntitel = x\n", "s.scenario:2: unknown key 'titel'"},
        {"[reply]\nstatus = abc\n", "s.scenario:2: status must be a whole number, got 'abc'"},
        {"[reply]\nstatus = 99\n", "s.scenario:2: status must be from 100 to 599, got 99"},
        {"[reply]\ndelay = -5\n", "s.scenario:2: delay must be a whole number, got '-5'"},
        {"[reply]\ndelay = 600001\n",
         "s.scenario:2: delay must be from 0 to 600000 (ten minutes), got 600001"},
        {"[reply]\ndelay = 99999999999999999999\n", "s.scenario:2: delay must be from 0 to 600000"},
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
            // Messages are compared by prefix only; each starts with 'file:line: ', and the line
            // count includes blank lines, as the 'just words' case shows.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

// A scenario folder with bodies inside it, a secret beside it and links in and out.
class ScenarioFiles : public testing::Test {
  protected:
    ScenarioFiles() {
        std::filesystem::create_directories(folder() / "bodies");
        std::ofstream(folder() / "bodies" / "update.xml") << "<manifest/>";
        std::ofstream(root_ / "secret.txt") << "secret";
        // A sibling whose name starts with the folder's: outside, though a string prefix matches.
        std::filesystem::create_directories(root_ / "scenario-other");
        std::ofstream(root_ / "scenario-other" / "body.xml") << "other";
        // link-in resolves inside the folder and is accepted; link-out and dir-out lead outside
        // it.
        std::filesystem::create_symlink(folder() / "bodies" / "update.xml", folder() / "link-in");
        std::filesystem::create_symlink(root_ / "secret.txt", folder() / "link-out");
        std::filesystem::create_directory_symlink(root_, folder() / "dir-out");
        std::ofstream(folder() / "huge.bin");
        // One byte past the limit, made with resize_file so no content has to be written.
        std::filesystem::resize_file(folder() / "huge.bin", Scenario::MAX_FILE_BYTES + 1);
        ::mkfifo((folder() / "pipe").c_str(), 0600);
    }
    std::filesystem::path folder() const { return root_ / "scenario"; }

    Scenario withRawFile(const std::string& name) const {
        return Scenario::parse("[reply]\nraw-file = " + name + "\n", "s.scenario", folder());
    }

    // root_ holds the scenario folder and, beside it, the secret and the look-alike sibling; all
    // of it is removed when the fixture is destroyed.
    TempFolder root_{"bmx-scenario-test"};
};

TEST_F(ScenarioFiles, BodiesComeOnlyFromRegularFilesInsideTheFolder) {
    // A relative name resolves from the scenario's folder, and a link is followed to a file that
    // stays inside it.
    EXPECT_EQ(withRawFile("bodies/update.xml").reply("getVersionsV5.php", 0)->body, "<manifest/>");
    EXPECT_EQ(withRawFile("link-in").reply("getVersionsV5.php", 0)->body, "<manifest/>");
    const std::string secret = (root_ / "secret.txt").string();
    const struct {
        std::string name;
        std::string message;
    } refused[] = {
        {secret, "is outside the scenario's folder"},
        {"/etc/passwd", "is outside the scenario's folder"},
        {(root_ / "scenario-other" / "body.xml").string(), "is outside the scenario's folder"},
        {"../secret.txt", "is outside the scenario's folder"},
        {"bodies/../../secret.txt", "is outside the scenario's folder"},
        {"link-out", "is outside the scenario's folder"},
        {"dir-out/secret.txt", "is outside the scenario's folder"},
        {"huge.bin", "is larger than 16 MB"},
        {"pipe", "is not a regular file"},
        {"bodies", "is not a regular file"},
    };
    for (const auto& c : refused) {
        try {
            withRawFile(c.name);
            ADD_FAILURE() << "accepted: " << c.name;
        } catch (const ScenarioError& e) {
            // The refused name appears as given, absolute or relative, between quotes.
            const std::string expected = "s.scenario:2: raw-file '" + c.name + "' " + c.message;
            EXPECT_EQ(std::string(e.what()).rfind(expected, 0), 0u) << e.what();
        }
    }
}

// Scenario::load applies the same regular-file and size rules to the scenario file itself.
TEST_F(ScenarioFiles, AScenarioFileThatIsNoRegularFileOrTooLargeIsRefused) {
    for (const char* name : {"pipe", "huge.bin"}) {
        EXPECT_THROW(Scenario::load(folder() / name), ScenarioError) << name;
    }
}

// The committed example scenarios, found under BMX_SOURCE_DIR, must load and answer the scripts
// the client asks for.
TEST(ScenarioTest, TheCommittedExamplesLoad) {
    const std::filesystem::path examples =
        std::filesystem::path(BMX_SOURCE_DIR) / "tools/maker-server/examples";
    const Scenario s = Scenario::load(examples / "dialog.scenario");
    ASSERT_NE(s.reply("getVersionsV5.php", 0), nullptr);
    EXPECT_NE(s.reply("getVersionsV5.php", 0)->body.find("<type>Update</type>"), std::string::npos);
    for (const char* name : {"ads-admob", "ads-inmobi", "no-ads", "house-ads"}) {
        SCOPED_TRACE(name);
        const Scenario ads = Scenario::load(examples / (std::string(name) + ".scenario"));
        for (const char* script : {"getAdType.php", "getSkyCmd.php", "getHouseAdCmd.php"})
            EXPECT_NE(ads.reply(script, 0), nullptr) << script;
    }
    const Scenario banners = Scenario::load(examples / "ads.scenario");
    for (const char* route : {"admob-banner", "inmobi-banner"}) {
        ASSERT_NE(banners.reply(route, 0), nullptr) << route;
        // For both banner routes, the fill folder must hold a picture for each of the two sizes.
        for (const char* size : {"320x50.png", "728x90.png"})
            EXPECT_TRUE(maker::readServedFile(banners.reply(route, 0)->imageFolder, size))
                << route << " " << size;
    }
    const Scenario down = Scenario::load(examples / "server-down.scenario");
    // server-down.scenario marks every host from 1 to MAX_HOSTS down.
    for (int host = 1; host <= maker::MAX_HOSTS; ++host)
        EXPECT_TRUE(down.host(host).down) << host;
    const Scenario houseAds = Scenario::load(examples / "house-ads.scenario");
    for (const char* image : {"bmxpro_iphone.png", "skatepark_ipad.png"}) {
        const auto bytes =
            maker::readServedFile(houseAds.reply("getHouseAdImage.php", 0)->imageFolder, image);
        ASSERT_TRUE(bytes) << image;
        // Over 1024 bytes, so each house-ad image is more than a stub.
        EXPECT_GT(bytes->size(), 1024u) << image;
    }
}

TEST(ScenarioTest, QueriesAreDecodedInTheirOrder) {
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // Pairs keep their order, %xx and + decode, a key without = gets an empty value, the empty
    // pair between && is dropped, and the bad escapes %zz and %4 stay as written.
    EXPECT_EQ(maker::decodeQuery("b=2&a=x%26y%3D1&c=a+b%20c&flag&&d=%zz%4"),
              (Pairs{{"b", "2"}, {"a", "x&y=1"}, {"c", "a b c"}, {"flag", ""}, {"d", "%zz%4"}}));
    EXPECT_TRUE(maker::decodeQuery("").empty());
}

}  // namespace

/*
 * Tests DeviceProfile in three ways. First, the shipped profiles are found by name, with their
 * screen, memory, language and game-service facts. Second, a profile file is loaded by path, with
 * defaults filled in for its optional keys. Third, a bad file raises a ProfileError whose single
 * line names the path and the key path at fault. The deep and wide helpers build oversized JSON,
 * so that nesting past 512 levels, and values far too big to print, must still give a short
 * message.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "device/profile/DeviceProfile.h"
#include "tests/support/TempFolder.h"

namespace {

// An array nested `levels` deep: [[[...]]].
std::string deep(std::size_t levels) {
    // deep(3) gives "[[[]]]": 2 × levels characters and no elements.
    return std::string(levels, '[') + std::string(levels, ']');
}

// "1,1,...,1": `count` elements.
std::string wide(std::size_t count) {
    // wide(3) gives "1,1,1", which is 2 × count − 1 characters.
    std::string elements;
    for (std::size_t i = 0; i < count; ++i)
        elements += i ? ",1" : "1";
    return elements;
}

using dev::DeviceProfile;
using dev::Idiom;
using dev::ProfileError;

TEST(DeviceProfileTest, ShippedProfilesLoadByNameWithTheirFacts) {
    struct Case {
        std::string name;
        Idiom idiom;
        int points[2];
        int pixels[2];
        std::uint64_t memory;
        std::string language;
    };
    const Case cases[] = {
        {"phone", Idiom::Phone, {480, 320}, {960, 640}, 515899392, "en"},
        {"phone-568", Idiom::Phone, {568, 320}, {1136, 640}, 1055899648, "en"},
        // Above 4 GiB: whoever reads it as 32 bits sees it.
        {"pad", Idiom::Pad, {1024, 768}, {2048, 1536}, 4418424085ull, "en"},
        {"low-memory", Idiom::Phone, {480, 320}, {960, 640}, 350000000, "en"},
        {"zh-hans", Idiom::Phone, {480, 320}, {960, 640}, 515899392, "zh-Hans"},
        {"zh-tw", Idiom::Phone, {480, 320}, {960, 640}, 515899392, "zh-TW"},
    };
    // The case list must match the shipped set in size, so a newly shipped profile fails here
    // until it is listed.
    ASSERT_EQ(DeviceProfile::shippedNames().size(), std::size(cases));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DeviceProfile p = DeviceProfile::find(c.name);
        EXPECT_EQ(p.name, c.name);
        // An empty file marks a profile found by name; the file-loaded profile in the next test
        // gets its path.
        EXPECT_TRUE(p.file.empty());
        EXPECT_EQ(p.idiom, c.idiom);
        EXPECT_EQ(p.screenWidthPoints, c.points[0]);
        EXPECT_EQ(p.screenHeightPoints, c.points[1]);
        EXPECT_EQ(p.screenWidthPixels, c.pixels[0]);
        EXPECT_EQ(p.screenHeightPixels, c.pixels[1]);
        EXPECT_EQ(p.memoryBytes, c.memory);
        ASSERT_FALSE(p.languages.empty());
        EXPECT_EQ(p.languages.front(), c.language);
        EXPECT_EQ(p.appVersion, "1.0.1");
        EXPECT_FALSE(p.systemVersion.empty());
        EXPECT_FALSE(p.machine.empty());
        // Every phone has a game-service account whose leaderboard, the one the game reports
        // to, has a title and players on it.
        const std::string board = "com.mirel.tanq.board.Skarv";
        const nlohmann::json& service = p.gameService;
        EXPECT_TRUE(service.contains("localPlayer"));
        bool titled = false;
        // value() with an empty-array default means a profile lacking leaderboards or scores
        // simply leaves titled false or scores at 0, rather than throwing.
        for (const auto& b : service.value("leaderboards", nlohmann::json::array()))
            titled = titled || (b.value("category", "") == board && !b.value("title", "").empty());
        EXPECT_TRUE(titled);
        int scores = 0;
        for (const auto& score : service.value("scores", nlohmann::json::array()))
            scores += score.value("category", "") == board;
        EXPECT_GT(scores, 1);
    }
    EXPECT_EQ(DeviceProfile::standard().name, "phone");
}

TEST(DeviceProfileTest, AFileLoadsByPathAndKeepsTheOptionalObjects) {
    TempFolder folder;
    const auto path = folder / "tablet.json";
    // The file holds every required key but leaves out banners, network and makerHosts, so their
    // defaults are checked. memoryBytes is the largest value a 64-bit unsigned integer holds.
    std::ofstream(path) << R"({"idiom": "pad", "screenPoints": {"width": 1024, "height": 768},
        "screenPixels": {"width": 1024, "height": 768}, "systemVersion": "5.1", "machine": "iPad2,1",
        "memoryBytes": 18446744073709551615, "languages": [], "appVersion": "2.0",
        "installedSchemes": ["weixin"], "store": {"outcome": "purchased"}})";
    const DeviceProfile p = DeviceProfile::find(path.string());
    // The name comes from the file name without its extension.
    EXPECT_EQ(p.name, "tablet");
    EXPECT_EQ(p.file, path);
    EXPECT_EQ(p.memoryBytes, 18446744073709551615ull);
    EXPECT_EQ(p.store["outcome"], "purchased");
    EXPECT_TRUE(p.banners.is_object() && p.banners.empty());
    EXPECT_EQ(p.installedSchemes, std::vector<std::string>{"weixin"});
    // Without the keys: Wi-Fi, and the maker's hosts all on loopback.
    EXPECT_EQ(p.network, 2);
    ASSERT_EQ(p.makerHosts.size(), 8u);
    EXPECT_EQ(p.makerHosts.front(), "127.0.0.1");
    EXPECT_EQ(p.makerHosts.back(), "127.0.0.8");
}

TEST(DeviceProfileTest, ABadProfileNamesTheFileAndTheKeyInOneLine) {
    struct Case {
        std::string label;
        std::string text;  // empty: no file at all
        std::string expected;
    };
    // This holds every required key except idiom, so each case supplies its own idiom or splices
    // part of this text out.
    const std::string valid = R"("screenPoints": {"width": 480, "height": 320},
        "screenPixels": {"width": 960, "height": 640}, "systemVersion": "6.1",
        "machine": "iPhone4,1", "memoryBytes": 1, "languages": ["en"], "appVersion": "1.0.1",
        "installedSchemes": [])";
    // substr with find splices valid in two ways. Taking it from "screenPixels" onward drops
    // screenPoints, so a partial one can stand in its place. Cutting it before "memoryBytes" or
    // "languages" keeps the head, so the tail can be rewritten with one bad value.
    const Case cases[] = {
        {"missing file", "", "no such profile file"},
        {"not JSON", "{\"idiom\": ", "not JSON"},
        {"not an object", "[1, 2]", "not a JSON object"},
        {"missing key", "{" + valid + "}", "idiom: missing"},
        {"wrong type", R"({"idiom": 1, )" + valid + "}", "idiom: must be"},
        {"unknown idiom", R"({"idiom": "watch", )" + valid + "}", "idiom: must be \"phone\""},
        {"nested key missing",
         R"({"idiom": "phone", "screenPoints": {"width": 480},)" +
             valid.substr(valid.find("\"screenPixels\"")) + "}",
         "screenPoints.height: missing"},
        {"negative memory",
         R"({"idiom": "phone", )" + valid.substr(0, valid.find("\"memoryBytes\"")) +
             R"("memoryBytes": -1, "languages": ["en"], "appVersion": "1.0.1", "installedSchemes": []})",
         "memoryBytes: must be"},
        {"element of wrong type",
         R"({"idiom": "phone", )" + valid.substr(0, valid.find("\"languages\"")) +
             R"("languages": ["en", 7], "appVersion": "1.0.1", "installedSchemes": []})",
         "languages[1]: must be text"},
        {"unknown network", R"({"idiom": "phone", )" + valid + R"(, "network": "lte"})",
         "network: must be \"none\""},
        {"seven maker hosts",
         R"({"idiom": "phone", )" + valid +
             R"(, "makerHosts": ["a", "b", "c", "d", "e", "f", "g"]})",
         "makerHosts: must name exactly 8"},
        {"optional object of wrong type", R"({"idiom": "phone", )" + valid + R"(, "store": []})",
         "store: must be an object"},
        // Named, not printed: the value may be as large as the file.
        {"wide value of wrong type", R"({"idiom": [)" + wide(100000) + "], " + valid + "}",
         "idiom: must be text, not an array"},
        {"key nested 100,000 deep", R"({"idiom": )" + deep(100000) + ", " + valid + "}",
         "idiom: nested deeper than 512 levels"},
        {"store nested 1,000,000 deep",
         R"({"idiom": "phone", )" + valid + R"(, "store": {"a": )" + deep(1000000) + "}}",
         "store.a: nested deeper than 512 levels"},
        {"gameService nested 1,000,000 deep",
         R"({"idiom": "phone", )" + valid + R"(, "gameService": )" + deep(1000000) + "}",
         "gameService: nested deeper than 512 levels"},
        {"number beyond a double",
         R"({"idiom": "phone", )" + valid.substr(0, valid.find("\"memoryBytes\"")) +
             R"("memoryBytes": 1e400, "languages": ["en"], "appVersion": "1.0.1", "installedSchemes": []})",
         "memoryBytes: a number out of range"},
        {"friend of wrong type",
         R"({"idiom": "phone", )" + valid + R"(, "gameService": {"friends": [1]}})",
         "gameService.friends[0]: must be text, not 1"},
        {"latency of wrong type",
         R"({"idiom": "phone", )" + valid + R"(, "gameService": {"latencySeconds": "x"}})",
         "gameService.latencySeconds: must be a number"},
        {"score value of wrong type",
         R"({"idiom": "phone", )" + valid +
             R"(, "gameService": {"scores": [{"category": "c", "value": 1}, {"value": "x"}]}})",
         "gameService.scores[1].value: must be a whole number"},
        {"player of wrong type",
         R"({"idiom": "phone", )" + valid +
             R"(, "gameService": {"localPlayer": {"signedIn": "yes"}}})",
         "gameService.localPlayer.signedIn: must be true or false"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TempFolder folder;
        const auto path = folder / "broken.json";
        // An empty text writes no file, which gives the missing-file case.
        if (!c.text.empty())
            std::ofstream(path) << c.text;
        try {
            // Every case must throw ProfileError; if load returns instead, the test fails.
            DeviceProfile::load(path);
            ADD_FAILURE() << "loaded";
        } catch (const ProfileError& e) {
            const std::string message = e.what();
            // The message must begin with the path and ": ", contain the expected key and reason,
            // fit on one line, and stay under 400 characters. That holds even for the idiom array
            // of 199,999 characters.
            EXPECT_EQ(message.rfind(path.string() + ": ", 0), 0u) << message;
            EXPECT_NE(message.find(c.expected), std::string::npos) << message;
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
            EXPECT_LT(message.size(), 400u) << message.substr(0, 400);
        }
    }
}

TEST(DeviceProfileTest, AnUnknownNameListsTheShippedOnes) {
    try {
        // Only the start of the list is checked, in the order low-memory, pad, phone.
        DeviceProfile::find("watch");
        ADD_FAILURE() << "found";
    } catch (const ProfileError& e) {
        EXPECT_NE(
            std::string(e.what()).find("watch: no such profile (shipped: low-memory, pad, phone"),
            std::string::npos)
            << e.what();
    }
}

}  // namespace

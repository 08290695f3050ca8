/*
 * Tests how the ad manager's fetch threads work against a server with eight hosts. Each test
 * starts a phone device whose maker hosts are an EightHostServer's, scripted with replies per
 * script and rules per host; it then steps the runtime until a log line appears and checks the
 * native state, the documents and which hosts were asked. Host 1 can be swapped for a
 * RawHttpServer to serve replies the scenario server cannot, such as short bodies, redirects or
 * held-open connections. Tests that loop over cases call clearData before each start and TearDown
 * after it, so no case sees the files or device of the one before.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "extension/native/ExtensionAdwhirl.h"
#include "extension/native/LocalData.h"
#include "extension/native/MakerClient.h"
#include "extension/native/NativeState.h"
#include "runtime/backend/headless/HeadlessOptions.h"
#include "runtime/loop/FrameLoop.h"
#include "tests/device/PngBytes.h"
#include "tests/extension_native/AdsFixture.h"
#include "tests/extension_native/EightHostServer.h"
#include "tests/support/RawHttpServer.h"

namespace {

// A picture of exactly `size` bytes: a small PNG, padded after its end.
std::string pictureOfSize(std::size_t size) {
    // The PNG's own bytes stay at the front and zero bytes follow up to `size`, so a file sits
    // exactly on either side of a size limit; a `size` below the PNG's length would cut it
    // instead.
    const auto png = device_test::encodedNoise("png", 4, 4);
    std::string bytes(png.begin(), png.end());
    bytes.resize(size, '\0');
    return bytes;
}

using namespace ext::native;
using native_test::EightHostServer;
using native_test::NativeTest;

// The manager's fetches on a device whose hosts are a maker-server's, as the ads' tests run them.
class MakerClientTest : public ads_test::AdsTest {
  protected:
    // Starts the device with the server's hosts (host 1 replaced when given) and the context.
    void startWith(EightHostServer& maker, std::function<void(dev::DeviceProfile&)> adjust = {},
                   std::optional<std::string> firstHost = std::nullopt) {
        // The profile hook copies the server's hosts first, then replaces host 1 (index 0) when
        // asked, and runs `adjust` last, so a test's own changes win over both.
        start("phone", [&](dev::DeviceProfile& profile) {
            profile.makerHosts = maker.hosts();
            if (firstHost)
                profile.makerHosts[0] = *firstHost;
            if (adjust)
                adjust(profile);
        });
    }
};

// Each case gives the getAdType.php reply, an optional recorded data file, and what the state and
// data file must hold after the fetch. The rows show the reply deciding the network:
// "2095inmobi-id" gives InMobi with 150 seconds, alpha 0.5 and a saved "INMOB:inmobi-id", while
// "11110" gives InMobi from a recorded "INMOB:recorded" but falls back to DEFAULT_ADMOB_UNIT and
// saves nothing when no record exists.
TEST_F(MakerClientTest, TheAdConfigurationSetsNetworkRefreshAlphaAndTheDataFile) {
    struct Case {
        std::string reply;
        std::string recorded;  // appleGames.data before the start, "" for none
        int adType;
        std::string networkId;
        int refresh;
        float alpha;
        std::string dataFile;  // after
    };
    const Case cases[] = {
        {"3048ca-app-pub-1/2", "", AD_ADMOB, "ca-app-pub-1/2", 60, 0.8f, "ca-app-pub-1/2"},
        {"2095inmobi-id", "", AD_INMOBI, "inmobi-id", 150, 0.5f, "INMOB:inmobi-id"},
        {"00000", "", AD_NONE, "", 60, 0.8f, ""},
        {"11110", "INMOB:recorded", AD_INMOBI, "recorded", 15, 0.8f, "INMOB:recorded"},
        {"11110", "", AD_ADMOB, DEFAULT_ADMOB_UNIT, 15, 0.8f, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply + " with '" + c.recorded + "'");
        EightHostServer maker("[reply getAdType.php]\nraw = " + c.reply + "\n", scenarioDir.path());
        // Removes the previous case's data file so a case with an empty `recorded` really starts
        // without one.
        clearData();
        startWith(maker);
        // Written after the device starts but before any frame is stepped, so the record is on
        // disk before the fetch reaches it.
        if (!c.recorded.empty())
            writeDocument(DATA_FILE, c.recorded);
        ASSERT_TRUE(stepUntilLine("[getAd] END"));
        const NativeState& state = native();
        EXPECT_EQ(state.banner.adType, c.adType);
        EXPECT_EQ(state.banner.adNetworkId.get(), c.networkId);
        EXPECT_EQ(state.banner.adRefreshSeconds, c.refresh);
        EXPECT_FLOAT_EQ(state.banner.adAlpha, c.alpha);
        EXPECT_EQ(readDocument(DATA_FILE), c.dataFile);
        // Every case is answered on its first try, so only host 1 is asked.
        EXPECT_EQ(maker.hostsAsked("getAdType.php"), std::vector<int>{1});
        // Stops this case's device so the next startWith begins a fresh one.
        TearDown();
    }
}

TEST_F(MakerClientTest, AFourByteReplyIsRetriedOnTheNextHostAfterThePause) {
    // The first reply is four bytes, too short to be read as a configuration; the second, from
    // host 2, carries the network id "id".
    EightHostServer maker(
        "[reply getAdType.php]\nraw = 3048\n[reply getAdType.php]\nraw = 3048id\n",
        scenarioDir.path());
    startWith(maker);
    ASSERT_TRUE(stepUntilLine("[getAd] END"));
    EXPECT_EQ(maker.hostsAsked("getAdType.php"), (std::vector<int>{1, 2}));
    EXPECT_TRUE(logged("[getAd] rData.length < contentLength"));
    EXPECT_TRUE(logged("[getAd] tryCnt = 1"));
    // One pause of at least three seconds of runtime time lies between the two tries.
    EXPECT_GE(seconds(), 3.0);
    EXPECT_EQ(native().banner.adNetworkId.get(), "id");
}

TEST_F(MakerClientTest, WithEveryHostDownTheRecordedInMobiIdIsUsedAfterEightTries) {
    std::string scenario;
    // Marks all MAX_HOSTS hosts as down, so every try fails without a reply.
    for (int host = 1; host <= ::maker::MAX_HOSTS; ++host)
        scenario += "[host " + std::to_string(host) + "]\ndown = yes\n";
    EightHostServer maker(scenario, scenarioDir.path());
    startWith(maker);
    // The record must be in place before the eighth failure, when it is read as the fallback.
    writeDocument(DATA_FILE, "INMOB:saved-id");
    ASSERT_TRUE(stepUntilLine("[getAd] Exit"));
    const NativeState& state = native();
    EXPECT_EQ(state.banner.adType, AD_INMOBI);
    EXPECT_EQ(state.banner.adNetworkId.get(), "saved-id");
    EXPECT_EQ(state.banner.adRefreshSeconds, 60);
    EXPECT_FLOAT_EQ(state.banner.adAlpha, 0.8f);
    EXPECT_EQ(linesStartingWith("[getAd] NO code:0"), 8u);
    EXPECT_TRUE(logged("[getAd] Network error, record:saved-id"));
    // Eight pauses of three seconds on the runtime's clock.
    EXPECT_GE(seconds(), 24.0);
}

TEST_F(MakerClientTest, EveryFailedTryMovesToTheNextHost) {
    struct Case {
        const char* label;
        std::string raw;  // host 1 is a raw server with this reply, or the scenario's host 1
        bool holdOpen;
        std::string hostRule;
        std::string logLine;
    };
    const Case cases[] = {
        {"status 500", "", false, "[host 1]\nstatus = 500\n", "[getCmd] NO code:500"},
        {"redirect", "HTTP/1.1 302 Found\r\nLocation: /getSkyCmd.php\r\nContent-Length: 0\r\n\r\n",
         false, "", "[getCmd] NO code:302"},
        {"body short", "HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\nCLICK_JUMP", false, "",
         "[getCmd] rData.length < contentLength"},
        {"never ends", "HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\nCLICK", true, "",
         "[getCmd] rData is nil"},
        {"down", "", false, "[host 1]\ndown = yes\n", "[getCmd] rData is nil"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Shortens the command fetch's wait so the held-open case gives up on its first try within
        // the stepped frames.
        timing.skyCmd.timeout = 4;
        EightHostServer maker(c.hostRule + "[reply getSkyCmd.php]\nraw = CenterOfTop\n",
                              scenarioDir.path());
        std::optional<RawHttpServer> raw;
        // Only cases that need a malformed reply start a raw server; the others rely on the
        // scenario's host rule.
        if (!c.raw.empty())
            raw.emplace(c.raw, c.holdOpen);
        clearData();
        startWith(maker, {},
                  raw ? std::optional("127.0.0.1:" + std::to_string(raw->port())) : std::nullopt);
        // A reply that never ends is cut off by the runtime's clock, not by real time: the frames
        // give it almost no real time until the first try has failed.
        if (c.holdOpen) {
            std::vector<std::string> gaveUp;
            // Collects the outside work's reports of requests it gave up on, to prove the
            // held-open reply was abandoned and not answered.
            runtime->outsideWork().setReport(
                [&](const std::string& line) { gaveUp.push_back(line); });
            ASSERT_TRUE(stepUntilLine("[getCmd] tryCnt = 1", 20000, std::chrono::milliseconds(20)));
            // Each of the three fetches asked the host that holds its reply open.
            const std::string held =
                "outside work: gave up GET http://127.0.0.1:" + std::to_string(raw->port());
            EXPECT_TRUE(std::any_of(gaveUp.begin(), gaveUp.end(), [&](const std::string& line) {
                // rfind with position 0 tests that the line starts with the held host's
                // getSkyCmd.php request.
                return line.rfind(held + "/getSkyCmd.php?", 0) == 0;
            }));
        }
        ASSERT_TRUE(stepUntilLine("[getCmd] END"));
        EXPECT_TRUE(logged(c.logLine));
        EXPECT_TRUE(logged("[getCmd] tryCnt = 1"));
        // The last getSkyCmd.php request went to host 2, the host after the failed one.
        EXPECT_EQ(maker.hostsAsked("getSkyCmd.php").back(), 2);
        // Host 2's "CenterOfTop" sets the position to 1, so the retry's reply was applied.
        EXPECT_EQ(native().banner.adPosition, 1);
        TearDown();
    }
}

// A reply is read as UTF-8 text: bytes that are not text are a failed try, and nothing of them
// is used or saved; the next host's reply is.
TEST_F(MakerClientTest, RepliesThatAreNotUtf8TextAreFailedTries) {
    struct Case {
        const char* script;
        // Host 1 serves this body whole, with a Content-Length that matches it, so the try fails
        // on its bytes and not on its length.
        std::string body;                // host 1's, served whole
        std::string scenario;            // host 2's reply
        std::vector<std::string> lines;  // in the log, before "tryCnt = 1"
        std::string end;
    };
    const Case cases[] = {
        {"getAdType.php",
         "3048\xFF\xFE-bad",
         "[reply getAdType.php]\nraw = 3048good\n",
         {"[getAd] YES code:200", "[getAd] rData.length < contentLength"},
         "[getAd] END"},
        {"getSkyCmd.php",
         "LeftOfTop:\xC0\x80",
         "[reply getSkyCmd.php]\nraw = CenterOfTop\n",
         {"[getCmd] YES code:200", "[getCmd] rData is nil"},
         "[getCmd] END"},
        {"getHouseAdCmd.php",
         "[{\"enable\": \"\xED\xA0\x80\"}]",
         "[reply getHouseAdCmd.php]\nraw = [{\"enable\": 0}]\n",
         {"[getHADCmd] YES code:200", "[getHADCmd] error = Unable to convert data to string.",
          "[getHADCmd] data is not a json."},
         "[getHADCmd] END"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        EightHostServer maker(c.scenario, scenarioDir.path());
        // The length is taken from the body itself, so the read is complete and only the encoding
        // is wrong.
        RawHttpServer raw("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(c.body.size()) +
                          "\r\n\r\n" + c.body);
        clearData();
        startWith(maker, {}, "127.0.0.1:" + std::to_string(raw.port()));
        ASSERT_TRUE(stepUntilLine(c.end));
        for (const auto& line : c.lines)
            EXPECT_TRUE(logged(line)) << line;
        // Host 1 is the raw server and is not counted by the scenario server, so one request on
        // host 2 means one retry.
        EXPECT_EQ(maker.hostsAsked(c.script), std::vector<int>{2});
        EXPECT_FALSE(logged("cmd: LeftOfTop"));
        // Only the getSkyCmd.php case gets "CenterOfTop" from host 2, which gives 1; the others
        // leave the position at 4.
        EXPECT_EQ(native().banner.adPosition, c.script == std::string("getSkyCmd.php") ? 1 : 4);
        if (c.script == std::string("getAdType.php")) {
            // Host 2's "3048good" is the reply used, and only its id reaches the data file.
            EXPECT_EQ(native().banner.adNetworkId.get(), "good");
            EXPECT_EQ(readDocument(DATA_FILE), "good");
        }
        TearDown();
    }
}

// What the house-ad thread logs for each kind of reply; each is tried again on the next host.
TEST_F(MakerClientTest, AHouseAdReplyThatIsNoListIsTriedAgain) {
    struct Case {
        const char* reply;
        bool notJson;
    };
    // An object and an empty array parse as JSON but hold no entries; "not json" and "3" log a
    // conversion error and the not-JSON line.
    for (const Case& c :
         {Case{R"({"a": 1})", false}, Case{"[]", false}, Case{"not json", true}, Case{"3", true}}) {
        SCOPED_TRACE(c.reply);
        EightHostServer maker("[reply getHouseAdCmd.php]\nraw = " + std::string(c.reply) + "\n",
                              scenarioDir.path());
        clearData();
        startWith(maker);
        // Stops at the first retry, before host 2's answer could change the list.
        ASSERT_TRUE(stepUntilLine("[getHADCmd] tryCnt = 1"));
        EXPECT_EQ(linesStartingWith("[getHADCmd] error = "), c.notJson ? 1u : 0u);
        EXPECT_EQ(linesStartingWith("[getHADCmd] data is not a json."), c.notJson ? 1u : 0u);
        const auto kept = native().houseAds.houseAdArray.get();
        EXPECT_TRUE(!kept || kept->empty());
        TearDown();
    }
}

// Each script pauses its own time after a failed try, counted on the runtime's clock: the next
// try's line comes exactly that many frames after the failure's, and one more: the main thread
// starts the pause in the frame after the failure. The log is read where a headless frame has let
// the threads settle, so the frames do not depend on how fast they ran.
TEST_F(MakerClientTest, ThePausesBetweenTriesAreExact) {
    // A one-entry list, so the house-ad thread goes on to fetch the entry's image and the download
    // script also fails once on host 1.
    const std::string list =
        R"([{"enable": 1, "idleEnable": 1, "counter": 1, "rate": 5, "Suffix": "png", )"
        R"("URLSchemes": "x", "URLName": "y", "APPID": "1", "url": "u", "imageName": "ad"}])";
    std::filesystem::create_directories(scenarioDir / "images");
    std::ofstream(scenarioDir / "images" / "ad_iphone.png") << std::string(2000, 'i');
    // Host 1 answers status 500 for every script, so each of the four scripts fails once there and
    // retries on host 2.
    EightHostServer maker(
        "[host 1]\nstatus = 500\n[reply getAdType.php]\nraw = 3048id\n"
        "[reply getSkyCmd.php]\nraw = x\n[reply getHouseAdCmd.php]\nraw = " +
            list + "\n[reply getHouseAdImage.php]\nimage-folder = images\n",
        scenarioDir.path());
    startWith(maker);
    // Pauses in frames at 30 frames a second: 90 frames are three seconds, 150 are five.
    const struct {
        std::string tag;
        int pauseFrames;  // at 30 frames a second
    } scripts[] = {
        {"[getAd]", 90}, {"[getCmd]", 150}, {"[getHADCmd]", 150}, {"[downloadImage]", 150}};
    std::map<std::string, std::uint64_t> failed, next;
    // Runs at most 2000 frames and stops as soon as every script has logged its retry.
    for (int frame = 0; frame < 2000 && next.size() < std::size(scripts); ++frame) {
        // Lets the fetch threads finish their work before the log is read, so a line is seen in
        // the frame it belongs to whatever the machine's speed.
        runtime->settleOutsideWork(rt::HeadlessOptions::defaultIoPatience);
        for (const auto& s : scripts) {
            // Keeps only the first frame each line is seen in; later frames do not overwrite it.
            if (!failed.contains(s.tag) && logged(s.tag + " NO code:500"))
                failed[s.tag] = runtime->frameCount();
            if (!next.contains(s.tag) && logged(s.tag + " tryCnt = 1"))
                next[s.tag] = runtime->frameCount();
        }
        rt::FrameLoop(*runtime).tick();
    }
    for (const auto& s : scripts) {
        SCOPED_TRACE(s.tag);
        ASSERT_TRUE(failed.contains(s.tag) && next.contains(s.tag));
        // For "[getAd]", a failure seen at frame F must be followed by its retry at F + 91: 90
        // frames of pause plus the frame in which the main thread starts it.
        EXPECT_EQ(next[s.tag] - failed[s.tag], static_cast<std::uint64_t>(s.pauseFrames + 1));
    }
}

TEST_F(MakerClientTest, CommandWordsApplyInOrderAndRespectLowMemory) {
    EightHostServer maker(
        "[reply getSkyCmd.php]\nraw = CLICK_JUMP:CenterOfTop:Rate5Star:AUTO_SHOW_INAPP:\n",
        scenarioDir.path());
    // 300000000 bytes is below the 350000001 that the start-up test needs for CLICK_SHOW_INAPP, so
    // the device counts as low on memory.
    startWith(maker, [](dev::DeviceProfile& p) { p.memoryBytes = 300000000; });
    ASSERT_TRUE(stepUntilLine("[getCmd] END"));
    const NativeState& state = native();
    EXPECT_EQ(state.store.inAppMode, CLICK_JUMP);  // AUTO_SHOW_INAPP ignored on a low-memory device
    EXPECT_EQ(state.banner.adPosition, 1);
    EXPECT_TRUE(state.dialog.rate5Star);
    EXPECT_TRUE(logged("cmd: "));  // the empty last word
}

// Every word of a reply is applied in order, however many there are: the last one included.
TEST_F(MakerClientTest, AReplyOfManyCommandWordsIsAppliedToItsLastWord) {
    // "Rate5Star", 100000 colons and "CenterOfTop" make 100001 words: the first, 99999 empty ones,
    // and the last.
    EightHostServer maker(
        "[reply getSkyCmd.php]\nraw = Rate5Star" + std::string(100000, ':') + "CenterOfTop\n",
        scenarioDir.path());
    startWith(maker, [](dev::DeviceProfile&) {});
    ASSERT_TRUE(stepUntilLine("[getCmd] END"));
    EXPECT_EQ(linesStartingWith("cmd: "), 100001u);
    EXPECT_TRUE(logged("cmd: Rate5Star"));
    EXPECT_TRUE(logged("cmd: CenterOfTop"));
    EXPECT_TRUE(native().dialog.rate5Star);
    EXPECT_EQ(native().banner.adPosition, 1);
    // Exactly these four lines: one try, one success, no retry, however long the reply.
    EXPECT_EQ(lines("[getCmd] "),
              (std::vector<std::string>{"[getCmd] net:WIFI", "[getCmd] tryCnt = 0",
                                        "[getCmd] YES code:200", "[getCmd] END"}));
}

// The ad configuration is asked with the phone profile's values; the two command scripts add the
// network type.
TEST_F(MakerClientTest, EachScriptIsSentTheDevicesQuery) {
    EightHostServer maker(
        "[reply getAdType.php]\nraw = 3048id\n[reply getSkyCmd.php]\nraw = "
        "CenterOfTop\n[reply getHouseAdCmd.php]\nraw = []\n",
        scenarioDir.path());
    startWith(maker);
    ASSERT_TRUE(stepUntilLine("[getHADCmd] tryCnt = 1"));
    using Query = std::vector<std::pair<std::string, std::string>>;
    // The values the phone profile sends to getAdType.php; the two command scripts send the same
    // pairs followed by "res" and "netType".
    const Query device = {{"app", "SKARVEN"},
                          {"version", "1.0.1"},
                          {"os", "6.1"},
                          {"machine", "iPhone_4S"},
                          {"ndk", "3.0"}};
    Query command = device;
    command.insert(command.end(), {{"res", "1"}, {"netType", "WIFI"}});
    for (const auto& [script, expected] : {std::pair{"getAdType.php", device},
                                           {"getSkyCmd.php", command},
                                           {"getHouseAdCmd.php", command}}) {
        // Only each script's first request is compared, so later retries do not affect the check.
        const auto requests = maker.requests();
        const auto first =
            std::find_if(requests.begin(), requests.end(),
                         [name = script](const auto& r) { return r.script == name; });
        ASSERT_NE(first, requests.end()) << script;
        EXPECT_EQ(first->query, expected) << script;
    }
}

TEST_F(MakerClientTest, AnEmptyHouseAdListIsTriedTwentyTimesThenOnHostOne) {
    EightHostServer maker("[reply getHouseAdCmd.php]\nraw = []\n", scenarioDir.path());
    startWith(maker);
    ASSERT_TRUE(stepUntilLine("[getHADCmd] END", 40000));
    // Twenty tries: hosts 1 to 8 once each, then the remaining twelve all on host 1, as resize(20,
    // 1) builds.
    std::vector<int> expected = {1, 2, 3, 4, 5, 6, 7, 8};
    expected.resize(20, 1);
    EXPECT_EQ(maker.hostsAsked("getHouseAdCmd.php"), expected);
    EXPECT_TRUE(logged("[getHADCmd] tryCnt = 20"));
}

TEST_F(MakerClientTest, HouseAdImagesOfAtMost1024BytesAreFetchedAgain) {
    std::filesystem::create_directories(scenarioDir / "images");
    std::ofstream(scenarioDir / "images" / "ad_iphone.png") << pictureOfSize(2000);
    // "enable" and "counter" are strings here; the entry is still used, as hAdReady shows below.
    const std::string list =
        R"([{"enable": "1", "idleEnable": 1, "counter": "2", "rate": 5, "Suffix": "png", )"
        R"("URLSchemes": "ad", "URLName": "open", "APPID": "1", "url": "http://127.0.0.1/", )"
        R"("imageName": "ad"}])";
    // 1024 bytes or fewer on disk counts as no picture and is fetched again; 1025 bytes is kept as
    // it is.
    for (const std::size_t onDisk : {std::size_t{1024}, std::size_t{1025}}) {
        SCOPED_TRACE(onDisk);
        EightHostServer maker("[reply getHouseAdCmd.php]\nraw = " + list +
                                  "\n[reply getHouseAdImage.php]\nimage-folder = images\n",
                              scenarioDir.path());
        clearData();
        startWith(maker);
        // Written after the start and before stepping, so the kept file is on disk when the
        // entry's image is looked for.
        writeDocument("ad_iphone.png", pictureOfSize(onDisk));
        const bool fetched = onDisk == 1024;
        ASSERT_TRUE(stepUntilLine(fetched ? "[downloadImage] END" : "[getHADCmd] END"));
        EXPECT_EQ(maker.hostsAsked("getHouseAdImage.php").size(), fetched ? 1u : 0u);
        // The fetched case holds the server's 2000-byte picture; the kept case still holds its own
        // 1025 bytes.
        EXPECT_EQ(readDocument("ad_iphone.png").size(), fetched ? 2000u : 1025u);
        EXPECT_TRUE(native().houseAds.hAdReady);
        // In both cases the path points at the documents folder's copy.
        EXPECT_EQ(native().houseAds.hAdImagePath.get(), (documents() / "ad_iphone.png").string());
        TearDown();
    }
}

TEST_F(MakerClientTest, RequestValuesArriveWholeAndServerNamesNeverLeaveTheDocuments) {
    std::filesystem::create_directories(scenarioDir / "images");
    std::ofstream(scenarioDir / "images" / "a&b #c_iphone.png") << pictureOfSize(2000);
    const std::string entry =
        R"({"enable": 1, "idleEnable": 1, "counter": 1, "rate": 5, "Suffix": "png", )"
        R"("URLSchemes": "x", "URLName": "y", "APPID": "1", "url": "u", "imageName": "NAME"})";
    struct Case {
        std::string imageName;
        bool fetched;
    };
    // A name with '&', ' ' and '#' must reach the server intact; "../x" and ".hidden" are never
    // asked for.
    for (const Case& c : {Case{"a&b #c", true}, Case{"../x", false}, Case{".hidden", false}}) {
        SCOPED_TRACE(c.imageName);
        std::string list = entry;
        // Puts the case's name in place of the four-letter "NAME" placeholder.
        list.replace(list.find("NAME"), 4, c.imageName);
        EightHostServer maker("[reply getHouseAdCmd.php]\nraw = [" + list +
                                  "]\n[reply getHouseAdImage.php]\nimage-folder = images\n",
                              scenarioDir.path());
        clearData();
        // A language with '&', '=' and '#' checks that query values are not split into extra
        // parameters.
        startWith(maker, [](dev::DeviceProfile& p) { p.languages = {"en&lang=fr #x"}; });
        ASSERT_TRUE(stepUntilLine(c.fetched ? "[downloadImage] END" : "[getHADCmd] END"));
        const auto requests = maker.requests();
        const auto image = std::find_if(requests.begin(), requests.end(), [](const auto& r) {
            return r.script == "getHouseAdImage.php";
        });
        ASSERT_EQ(image != requests.end(), c.fetched);
        if (c.fetched) {
            using Pair = std::pair<std::string, std::string>;
            const auto& q = image->query;
            EXPECT_NE(std::find(q.begin(), q.end(), Pair{"fileName", "a&b #c_iphone.png"}),
                      q.end());
            // The language arrives as one "lang" value, not as a second "lang=fr" pair.
            EXPECT_NE(std::find(q.begin(), q.end(), Pair{"lang", "en&lang=fr #x"}), q.end());
            EXPECT_EQ(readDocument("a&b #c_iphone.png").size(), 2000u);
        } else {
            // Switched off (the list, left with no entry, is dropped), and nothing written
            // beside the documents folder.
            EXPECT_TRUE(logged("setHAdCmd(): all house ad have been showed."));
            EXPECT_EQ(native().houseAds.houseAdArray.get(), nullptr);
            // Nothing named after "../x" appears in the folder above the documents folder.
            EXPECT_FALSE(std::filesystem::exists(documents().parent_path() / "x_iphone.png"));
        }
        TearDown();
    }
}

TEST_F(MakerClientTest, TheManagerStartsWithTheMemoryAndLanguageRules) {
    struct Case {
        std::uint64_t memory;
        std::vector<std::string> languages;
        int inAppMode;
        int langIndex;
    };
    EightHostServer maker("", scenarioDir.path());
    // 350000000 bytes gives CLICK_JUMP and 350000001 gives CLICK_SHOW_INAPP; "zh-TW", "zh" and
    // "zh-Hans" give the language indexes 2, 0 and 1.
    for (const Case& c :
         {Case{350000000, {"zh-TW"}, CLICK_JUMP, 2}, Case{350000001, {"zh"}, CLICK_SHOW_INAPP, 0},
          Case{350000001, {"zh-Hans"}, CLICK_SHOW_INAPP, 1}}) {
        SCOPED_TRACE(c.memory);
        startWith(maker, [&](dev::DeviceProfile& p) {
            p.memoryBytes = c.memory;
            p.languages = c.languages;
        });
        EXPECT_EQ(native().store.inAppMode, c.inAppMode);
        EXPECT_EQ(native().screen.langIndex, c.langIndex);
        TearDown();
    }
    // No preferred language leaves the index as it was (here: at a second context).
    startWith(maker, [](dev::DeviceProfile& p) { p.languages = {}; });
    // With no preferred language the index keeps its starting 0; set to 1 by hand, it must survive
    // a dispose and a new open.
    EXPECT_EQ(native().screen.langIndex, 0);
    native().screen.langIndex = 1;
    // Disposes and opens a context again on the same running device, without starting a new one.
    context->dispose();
    open();
    EXPECT_EQ(native().screen.langIndex, 1);
}

TEST_F(MakerClientTest, ASecondContextResetsTheHouseAdStateAndKeepsTheSwitches) {
    EightHostServer maker("", scenarioDir.path());
    startWith(maker);
    // The reference stays in use after the context is reset, so the same native state is read by
    // the second context.
    NativeState& state = native();
    state.houseAds.hAdIndex = 3;
    state.houseAds.hAdReady = true;
    state.banner.adNetworkId.set("old");
    state.dialog.rate5Star = true;
    state.banner.adPosition = 2;
    context->dispose();
    context.reset();
    open();
    // The house-ad index, readiness and network id go back to their starting values, while
    // rate5Star and the position set above are kept.
    EXPECT_EQ(state.houseAds.hAdIndex, 0);
    EXPECT_FALSE(state.houseAds.hAdReady);
    EXPECT_EQ(state.banner.adNetworkId.get(), "");
    EXPECT_TRUE(state.dialog.rate5Star);
    EXPECT_EQ(state.banner.adPosition, 2);
}

TEST_F(MakerClientTest, DisposeLeavesNoNetworkAndTheContext) {
    EightHostServer maker("[reply getAdType.php]\nraw = 3048id\n", scenarioDir.path());
    startWith(maker);
    ASSERT_TRUE(stepUntilLine("[getAd] END"));
    EXPECT_EQ(native().banner.adType, AD_ADMOB);
    // The pointer is taken before the dispose so the same manager can be asked afterwards whether
    // it still holds a context.
    auto* manager = dynamic_cast<ExtensionAdwhirl*>(native().managerInstance.get());
    ASSERT_NE(manager, nullptr);
    call("disposeNativeCode");
    // Disposing returns the ad type to AD_NONE, after the fetch had set AD_ADMOB.
    EXPECT_EQ(native().banner.adType, AD_NONE);
    EXPECT_EQ(manager->context(), nullptr);
}

}  // namespace

/*
 * Runs a LocalMakerServer on a thread of the test and talks to it over HTTP to check how it
 * follows a scenario. Each loopback address 127.0.0.n is one host, all on the same port, and each
 * host keeps its own [host n] rule. The tests cover reply order, the request list and its log,
 * query decoding, keeping image and banner files inside their named folder, and the errors
 * Scenario::parse raises.
 */
#include "tools/maker-server/MakerServer.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/LocalMakerServer.h"
#include "tests/support/TempFolder.h"

namespace {

// A maker-server on hosts 1 to `hosts` of one free port, run on a thread of the test, with
// its request log kept.
class RunningServer {
  public:
    // The server gets the address of log_, which it writes to for as long as it runs.
    RunningServer(const std::string& scenario, const std::filesystem::path& dir, int hosts)
        : server_(scenario, dir, hosts, &log_) {}
    // The reply of host n to a target, or status -1 when nothing answered.
    std::pair<int, std::string> get(int host, const std::string& target) {
        // Host n is reached as 127.0.0.n on the one shared port, so a down host shows up as no
        // result at all.
        httplib::Client client("127.0.0." + std::to_string(host), server_.port());
        auto result = client.Get(target);
        if (!result)
            return {-1, ""};
        return {result->status, result->body};
    }
    std::vector<maker::LoggedRequest> requests() const { return server_.requests(); }
    std::string log() const { return log_.str(); }

  private:
    std::ostringstream log_;  // before the server, which writes to it until it goes
    LocalMakerServer server_;
};

TEST(MakerServerTest, EachHostFollowsItsRuleAndTheRepliesAreCountedOverAllHosts) {
    TempFolder dir;
    RunningServer server(R"([host 2]
down = yes
[host 3]
status = 500
[reply getAdType.php]
raw = 3048first
[reply getAdType.php]
raw = 2095second
)",
                         dir.path(), 4);
    EXPECT_EQ(server.get(1, "/getAdType.php?app=SKARVEN"),
              std::pair(200, std::string("3048first")));
    EXPECT_EQ(server.get(2, "/getAdType.php").first, -1);
    EXPECT_EQ(server.get(3, "/getAdType.php"), std::pair(500, std::string()));
    EXPECT_EQ(server.get(4, "/getAdType.php").second, "2095second");

    const auto requests = server.requests();
    // The down host leaves no entry, so three requests are listed, in the order they were made.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].host, "127.0.0.1");
    EXPECT_EQ(requests[1].host, "127.0.0.3");
    EXPECT_EQ(requests[2].host, "127.0.0.4");
    EXPECT_NE(server.log().find(R"("host":"127.0.0.3")"), std::string::npos) << server.log();
}

TEST(MakerServerTest, AnEncodedValueArrivesWholeInTheLog) {
    TempFolder dir;
    RunningServer server("[reply getHouseAdImage.php]\nraw = x\n", dir.path(), 1);
    // The escapes %26, %20 and %23 decode to &, space and #, which must stay inside their values
    // rather than split the query.
    server.get(1, "/getHouseAdImage.php?fileName=a%26b%20c.png&lang=zh%23TW");
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    using Pair = std::pair<std::string, std::string>;
    EXPECT_EQ(requests[0].query, (std::vector<Pair>{{"fileName", "a&b c.png"}, {"lang", "zh#TW"}}));
}

TEST(MakerServerTest, ImagesAreServedByTheirNameFromTheirFolderOnly) {
    TempFolder dir;
    std::filesystem::create_directories(dir / "scenario" / "images");
    std::ofstream(dir / "scenario" / "images" / "ad_iphone.png") << "PNGBYTES";
    std::ofstream(dir / "scenario" / "images" / ".hidden") << "hidden";
    std::ofstream(dir / "scenario" / "secret.txt") << "secret";
    std::filesystem::create_symlink(dir / "scenario" / "secret.txt",
                                    dir / "scenario" / "images" / "link-out");
    RunningServer server("[reply getHouseAdImage.php]\nimage-folder = images\n", dir / "scenario",
                         1);
    EXPECT_EQ(server.get(1, "/getHouseAdImage.php?fileName=ad_iphone.png"),
              std::pair(200, std::string("PNGBYTES")));
    // An encoded ../, an encoded .., a hidden file, a link leading out, a missing file, an
    // embedded NUL and an empty name each get 404.
    for (const char* name : {"..%2Fsecret.txt", "%2E%2E", ".hidden", "link-out", "missing.png",
                             "ad_iphone.png%00x", ""}) {
        SCOPED_TRACE(name);
        const auto [status, body] =
            server.get(1, std::string("/getHouseAdImage.php?fileName=") + name);
        EXPECT_EQ(status, 404);
        // However the name is refused, no reply may carry the content of secret.txt.
        EXPECT_EQ(body.find("secret"), std::string::npos);
    }
}

TEST(MakerServerTest, BannerRoutesFillBySizeOrAnswerNoFillInTheirOrder) {
    TempFolder dir;
    std::filesystem::create_directories(dir / "banners");
    std::ofstream(dir / "banners" / "320x50.png") << "SMALL";
    std::ofstream(dir / "banners" / "728x90.png") << "LARGE";
    RunningServer server(
        "[reply admob-banner]\nfill = banners\n[reply admob-banner]\nno-fill = 9 No ad to "
        "show\n[reply inmobi-banner]\nno-fill = 1\n",
        dir.path(), 1);
    // The first admob-banner request takes the fill reply and gets the file named after the size;
    // the second takes the no-fill reply, sent as JSON with status 200.
    EXPECT_EQ(server.get(1, "/admob-banner?unit=u&size=728x90"),
              std::pair(200, std::string("LARGE")));
    EXPECT_EQ(server.get(1, "/admob-banner?unit=u&size=320x50"),
              std::pair(200, std::string(R"({"error":9,"reason":"No ad to show"})")));
    // A no-fill with only a code gives an empty reason.
    EXPECT_EQ(server.get(1, "/inmobi-banner?size=320x50"),
              std::pair(200, std::string(R"({"error":1,"reason":""})")));

    // The first reply again, for a size it has no picture of, or a size that is a path.
    RunningServer again("[reply admob-banner]\nfill = banners\n", dir.path(), 1);
    // A new server starts the reply order over, so the fill reply comes first again; a size with
    // no file, a size that is a path, and an empty size each get 404.
    for (const char* size : {"1x1", "..%2F320x50", ""})
        EXPECT_EQ(again.get(1, std::string("/admob-banner?size=") + size).first, 404) << size;
    // Each of these is refused: a code that is no number, an empty no-fill, a fill folder that
    // does not exist, raw and no-fill in one reply, and a reason with a stray high byte.
    for (const char* bad :
         {"[reply x]\nno-fill = nine\n", "[reply x]\nno-fill =\n", "[reply x]\nfill = nowhere\n",
          "[reply x]\nraw = a\nno-fill = 1\n", "[reply x]\nno-fill = 5 No \xf8 ad\n"}) {
        EXPECT_THROW(maker::Scenario::parse(bad, "s.scenario", dir.path()), maker::ScenarioError)
            << bad;
    }
}

TEST(MakerServerTest, AScenarioWithEveryHostDownStillStops) {
    TempFolder dir;
    std::string scenario;
    for (int host = 1; host <= maker::MAX_HOSTS; ++host)
        scenario += "[host " + std::to_string(host) + "]\ndown = yes\n";
    // Every host is down, so nothing is served, and the test ends only if the server's shutdown
    // still returns.
    RunningServer server(scenario, dir.path(), maker::MAX_HOSTS);
    EXPECT_EQ(server.get(1, "/getAdType.php").first, -1);
}

TEST(MakerServerTest, HostSectionsRefuseWhatIsNotAHostRule) {
    const std::pair<std::string, std::string> cases[] = {
        {"[host 9]\n", "a host is numbered 1 to 8"},
        {"[host 1]\nraw = x\n", "a host has down, delay and status"},
        {"[host 1]\ndown = maybe\n", "down must be yes or no"},
        {"[reply x]\nimage-folder = nowhere\n", "image-folder 'nowhere'"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        // Each case gets its own empty folder, so image-folder 'nowhere' names nothing there.
        TempFolder dir;
        try {
            maker::Scenario::parse(text, "s.scenario", dir.path());
            ADD_FAILURE() << "accepted";
        } catch (const maker::ScenarioError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

}  // namespace

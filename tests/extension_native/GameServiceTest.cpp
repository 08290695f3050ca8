/*
 * Tests the native game-service extension against a simulated service that is configured from JSON
 * in the device profile. Each test starts a device with an account, calls native functions by
 * name, and advances headless frames until status events arrive. The listener records each event's
 * level and code in two parallel lists. A load stores its result under a numeric key that comes
 * back as the event's code, and a later getStored… call takes that entry out of the store. Tests
 * restart runs with TearDown and startWith, and a score reported in one run is still ranked in the
 * next.
 */
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "device/gameservice/GameService.h"
#include "device/threads/MainRunLoop.h"
#include "extension/facade/GCExtension.h"
#include "extension/facade/GCLeaderboard.h"
#include "extension/facade/GCScore.h"
#include "runtime/events/StatusEvent.h"
#include "runtime/loop/FrameLoop.h"
#include "tests/extension_native/NativeFixture.h"

namespace native_test {
namespace {

using rt::Value;
using Strings = std::vector<std::string>;
using nlohmann::json;

// The category used by every score in the account and by most calls below.
const std::string kBoard = "com.mirel.tanq.board.Skarv";

// A small account: two other players, one of them a friend with a name beyond ASCII, a score
// of a player the service does not know, and a score beyond 32 bits.
json account(json changes = json::object()) {
    // The local player starts signed out, and the service answers after 0.25 s. Ghost's 4000
    // belongs to a player the service doesn't know. Kb's value is 2^32 + 3000 = 4,294,970,296,
    // eight days old.
    json settings = {
        {"localPlayer", {{"id", "G:me"}, {"alias", "Me"}, {"signedIn", false}}},
        {"players",
         {{{"id", "G:ana"}, {"alias", "Ana"}}, {{"id", "G:kb"}, {"alias", "小林 Søren"}}}},
        {"friends", {"G:kb"}},
        {"leaderboards", {{{"category", kBoard}, {"title", "Total Score"}}}},
        {"scores",
         {{{"category", kBoard}, {"player", "G:ana"}, {"value", 5000}, {"ageSeconds", 3600}},
          {{"category", kBoard}, {"player", "G:ghost"}, {"value", 4000}, {"ageSeconds", 60}},
          {{"category", kBoard},
           {"player", "G:kb"},
           {"value", (std::int64_t{1} << 32) + 3000},
           {"ageSeconds", 8 * 86400}}}},
        {"latencySeconds", 0.25}};
    // merge_patch merges nested objects, so {"localPlayer": {"signedIn": true}} keeps id and
    // alias. Arrays such as "fail", "friends" or "scores" are replaced whole.
    settings.merge_patch(changes);
    return settings;
}

class GameServiceTest : public NativeTest {
  protected:
    // The facade's record classes trace their construction on standard error.
    GameServiceTest() { testing::internal::CaptureStderr(); }
    // Reading the captured text closes this test's capture and discards the traces.
    ~GameServiceTest() override { testing::internal::GetCapturedStderr(); }

    void startWith(json settings, const std::string& profile = "phone",
                   const std::string& systemVersion = "") {
        // An empty systemVersion leaves the profile's own version in place.
        start(profile, [&](dev::DeviceProfile& p) {
            p.gameService = settings;
            if (!systemVersion.empty())
                p.systemVersion = systemVersion;
        });
        ext::GCExtension::dummy();  // defines the record classes the native side builds
        listen();
    }
    void listen() {
        // Each StatusEvent appends its level to heard and its code to codes, so the two lists stay
        // index-aligned.
        context->addEventListener(rt::StatusEvent::STATUS, rt::Listener([this](rt::Event& event) {
                                      auto& status = static_cast<rt::StatusEvent&>(event);
                                      heard.push_back(status.level());
                                      codes.push_back(status.code());
                                  }));
    }
    // Headless frames: outside work settles, then the tick (which delivers status events).
    void step(int frames = 1) {
        // Settling first lets completions from service threads reach the main queue, so this same
        // tick can deliver their events. The one-minute argument bounds that wait.
        for (int i = 0; i < frames; ++i) {
            runtime->settleOutsideWork(std::chrono::minutes(1));
            rt::FrameLoop(*runtime).tick();
        }
    }
    // Frames until `count` levels have been heard (a second of frames at most) .
    void settle(std::size_t count = 1) {
        // Gives up after 240 steps even if fewer levels arrived, and leaves the caller's
        // expectations to report the shortfall.
        for (int i = 0; i < 240 && heard.size() < count; ++i)
            step();
    }
    // The code of the one level heard, which must be `level`; clears what was heard.
    std::string expectOnly(const std::string& level) {
        settle();
        step(30);  // nothing else follows
        EXPECT_EQ(heard, Strings{level});
        // Takes the last event's code, or "" when nothing arrived, so a missing event fails the
        // level check instead of throwing.
        const std::string code = codes.empty() ? "" : codes.back();
        heard.clear();
        codes.clear();
        return code;
    }
    void signIn() {
        call("authenticateLocalPlayer");
        expectOnly("LocalPlayerAuthenticated");
    }
    std::shared_ptr<dev::gamekit::GameService> service() {
        return dev::gamekit::GameService::shared();
    }

    Strings heard, codes;
};

// Support needs the service and a system version of at least 4.1, compared by number. "10.0"
// passes although it sorts before "4.1" as text, "4.1.2" passes, and "7.0" fails without the
// service.
TEST_F(GameServiceTest, SupportNeedsTheServiceAndSystemFourPointOneByNumber) {
    struct Case {
        std::string version;
        bool present;
        bool supported;
    };
    const Case cases[] = {{"4.1", true, true},   {"4.2", true, true},  {"10.0", true, true},
                          {"4.1.2", true, true}, {"4.0", true, false}, {"3.2", true, false},
                          {"7.0", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version + (c.present ? "" : " without the service"));
        startWith(account({{"present", c.present}}), "phone", c.version);
        EXPECT_TRUE(call("isSupported").strictEquals(Value(c.supported)));
        // Unsupported: refused at once, without asking the service.
        call("authenticateLocalPlayer");
        settle();
        step(30);
        EXPECT_EQ(heard, Strings{c.supported ? "LocalPlayerAuthenticated"
                                             : "LocalPlayerNotAuthenticated"});
        // Only a present service can be asked. This check shows that the refusal never signed the
        // player in.
        if (!c.supported && c.present) {
            EXPECT_FALSE(service()->isAuthenticated());
        }
        heard.clear();
        // Ends this run so the next case's startWith begins with a fresh device and runtime.
        TearDown();
    }
}

TEST_F(GameServiceTest, SignInCompletesOnTheServiceThreadAndIsAnsweredAtOnceAfterwards) {
    startWith(account());
    call("authenticateLocalPlayer");
    // A drain alone delivers nothing yet, because the service answers only after its latency, on
    // its own thread.
    runtime->mainQueue().drain();
    EXPECT_TRUE(heard.empty());  // the service takes its time
    step(3);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(expectOnly("LocalPlayerAuthenticated"), "");

    // Signed in already: no request, the answer comes with the next delivery.
    call("authenticateLocalPlayer");
    // Once signed in, the answer is queued on the main queue directly, so a drain without a frame
    // delivers it.
    runtime->mainQueue().drain();
    EXPECT_EQ(heard, Strings{"LocalPlayerAuthenticated"});

    // Completions come on a thread of the service, never on the main thread.
    std::atomic<int> onMain{-1};
    service()->loadFriends([&](auto, auto) { onMain = dev::MainRunLoop::isMainThread() ? 1 : 0; });
    for (int i = 0; i < 240 && onMain < 0; ++i)
        step();
    EXPECT_EQ(onMain, 0);

    const Value player = call("getLocalPlayer");
    EXPECT_EQ(player.className(), "com.tovik.extensions.GCLocalPlayer");
    EXPECT_EQ(player.get("id").asString(), "G:me");
    EXPECT_EQ(player.get("alias").asString(), "Me");
}

TEST_F(GameServiceTest, AFailedSignInIsNotAuthenticated) {
    // "fail" lists the operations the simulated service makes fail.
    startWith(account({{"fail", {"authenticate"}}}));
    call("authenticateLocalPlayer");
    expectOnly("LocalPlayerNotAuthenticated");
}

TEST_F(GameServiceTest, WithoutSignInEveryRequestButThePlayersFetchIsRefused) {
    startWith(account());
    // Each of these returns nullish and raises exactly one NotAuthenticated event with an empty
    // code.
    const std::vector<std::pair<std::string, std::vector<Value>>> refused = {
        {"getLocalPlayer", {}},
        {"reportScore", {Value(kBoard), Value(10)}},
        {"reportAchievement", {Value("a"), Value(0.5)}},
        {"getLocalPlayerFriends", {}},
        {"getLocalPlayerScore", {Value(kBoard), Value(0), Value(2)}},
        {"getLeaderboard", {Value(kBoard), Value(0), Value(2), Value(1), Value(10)}},
        {"getStoredLeaderboard", {Value("1")}},
        {"getStoredLocalPlayerScore", {Value("2")}},
    };
    // Entries stay in the store when the fetch is refused.
    native().returnObjects.put("1", std::any(1));
    native().returnObjects.put("2", std::any(2));
    for (const auto& [name, args] : refused) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(call(name, args).isNullish());
        EXPECT_EQ(expectOnly("NotAuthenticated"), "");
    }
    EXPECT_TRUE(native().returnObjects.contains("1"));
    EXPECT_TRUE(native().returnObjects.contains("2"));
    EXPECT_TRUE(service()->reportedScores().empty());

    // The players fetch does not ask: it takes the entry.
    native().returnObjects.put("3", std::any(std::vector<std::string>{}));
    EXPECT_EQ(call("getStoredPlayers", {Value("3")}).length(), 0u);
    EXPECT_FALSE(native().returnObjects.contains("3"));
    step(30);
    EXPECT_TRUE(heard.empty());
}

TEST_F(GameServiceTest, AnArgumentThatCannotBeReadEndsTheCallWithoutEventOrRequest) {
    startWith(account());
    // Before the sign-in test for the reports: not even "NotAuthenticated".
    call("reportScore", {Value::null(), Value(10)});
    call("reportScore", {Value(kBoard)});
    call("reportAchievement", {Value(7), Value(1.0)});
    call("reportAchievement", {Value("a"), Value("not a number")});
    step(30);
    EXPECT_TRUE(heard.empty());

    signIn();
    // After sign-in the same holds: too few arguments, a null category, a numeric key or no key
    // give no event.
    call("getLeaderboard", {Value(kBoard), Value(0), Value(2), Value(1)});
    call("getLocalPlayerScore", {Value::null(), Value(0), Value(2)});
    call("getStoredLeaderboard", {Value(5)});
    call("getStoredPlayers", {});
    step(60);
    EXPECT_TRUE(heard.empty());
}

TEST_F(GameServiceTest, ReportsAndTheirFailures) {
    startWith(account());
    signIn();
    call("reportScore", {Value(kBoard), Value(-7)});
    expectOnly("ScoreReported");
    ASSERT_EQ(service()->reportedScores().size(), 1u);
    EXPECT_EQ(service()->reportedScores()[0].value, -7);  // widened with its sign

    call("reportAchievement", {Value("com.mirel.tanq.flip"), Value(0.5)});
    expectOnly("AchievementReported");
    // The fraction 0.5 reaches the service as the percent 50.
    EXPECT_EQ(service()->achievementPercent("com.mirel.tanq.flip"), 50.0);
    TearDown();

    // The second run is signed in through the profile, and both reports fail.
    startWith(account(
        {{"fail", {"reportScore", "reportAchievement"}}, {"localPlayer", {{"signedIn", true}}}}));
    call("reportScore", {Value(kBoard), Value(1)});
    expectOnly("ScoreNotReported");
    call("reportAchievement", {Value("a"), Value(1.0)});
    expectOnly("AchievementNotReported");
    EXPECT_EQ(service()->reportedScores().size(), 1u);  // the first run's only
    EXPECT_EQ(service()->achievementPercent("a"), std::nullopt);
}

TEST_F(GameServiceTest, ALoadedLeaderboardIsFetchedOnceWithItsRankedScores) {
    startWith(account({{"localPlayer", {{"signedIn", true}}}}));
    call("reportScore", {Value(kBoard), Value(4500)});
    expectOnly("ScoreReported");
    // Kept so the local player's score date can be compared with it below.
    const dev::gamekit::Date reported = service()->reportedScores().at(0).date;

    // Judging by the expectations below, the second argument picks the player scope (1 keeps
    // friends) and the third the time scope (2 comes back as timeScope 2, 1 is the week). 1 and 10
    // set a range whose length comes back as rangeLength.
    call("getLeaderboard", {Value(kBoard), Value(0), Value(2), Value(1), Value(10)});
    const std::string key = expectOnly("LoadLeaderboardComplete");
    ASSERT_FALSE(key.empty());
    // The code is the store key: non-empty and all digits.
    EXPECT_EQ(key.find_first_not_of("0123456789"), std::string::npos);

    const Value board = call("getStoredLeaderboard", {Value(key)});
    ASSERT_EQ(board.className(), "com.tovik.extensions.GCLeaderboard");
    EXPECT_EQ(board.get("timeScope").toInt(), 2);
    EXPECT_EQ(board.get("title").asString(), "Total Score");
    // Counts Ana, ghost, kb and the local 4500, although only three rows come back.
    EXPECT_EQ(board.get("rangeMax").toInt(), 4);  // the unknown player is ranked all the same
    EXPECT_EQ(board.get("rangeLength").toInt(), 10);

    // Ranked by value; the unknown player's score is left out without a hole; the score beyond
    // 32 bits arrives with its low 32 bits; the alias beyond ASCII whole.
    const Value scores = board.get("scores");
    EXPECT_EQ(scores.className(), "Vector.<com.tovik.extensions.GCScore>");
    ASSERT_EQ(scores.length(), 3u);
    Strings rows;
    for (std::size_t i = 0; i < scores.length(); ++i) {
        const Value s = scores.at(i);
        rows.push_back(std::to_string(s.get("rank").toInt()) + " " +
                       s.get("player").get("alias").asString() + " " +
                       std::to_string(s.get("value").toInt()) + " " +
                       s.get("formattedValue").asString());
    }
    // Kb's 4,294,970,296 ranks first, reads as 3000 through toInt, and keeps its full value in
    // formattedValue with separators. Ghost's 4000, which would be fourth, is simply absent.
    EXPECT_EQ(rows,
              (Strings{"1 小林 Søren 3000 4,294,970,296", "2 Ana 5000 5,000", "3 Me 4500 4,500"}));
    EXPECT_TRUE(scores.at(0).get("player").get("isFriend").strictEquals(Value(true)));

    // The local player's score, with the instant it was reported.
    const Value mine = board.get("localPlayerScore");
    EXPECT_EQ(mine.get("rank").toInt(), 3);
    EXPECT_EQ(mine.get("player").get("id").asString(), "G:me");
    const double reportedMs =
        std::chrono::duration<double, std::milli>(reported.time_since_epoch()).count();
    // Both sides are milliseconds since the epoch as doubles, so they match exactly.
    EXPECT_EQ(mine.get("date").dateTime(), reportedMs);

    // The first fetch removed the entry, so a second fetch with the same key gets nothing.
    EXPECT_TRUE(call("getStoredLeaderboard", {Value(key)}).isNullish());

    // The week leaves out the older score; the friends scope keeps the player and friends.
    call("getLeaderboard", {Value(kBoard), Value(1), Value(1), Value(1), Value(10)});
    const Value friends =
        call("getStoredLeaderboard", {Value(expectOnly("LoadLeaderboardComplete"))});
    EXPECT_EQ(friends.get("scores").length(), 1u);
    EXPECT_EQ(friends.get("rangeMax").toInt(), 1);
}

TEST_F(GameServiceTest, LoadsThatFail) {
    struct Case {
        std::string fail;
        std::string category;
        std::string leaderboard, localScore, friends;
    };
    // Reading across the rows: a leaderboard load needs scores and players but survives a friends
    // failure. The local-score load needs only scores. The friends load needs players and friends.
    const Case cases[] = {
        {"loadScores", kBoard, "LoadLeaderboardFailed", "LoadLocalPlayerScoreFailed",
         "LoadFriendsComplete"},
        {"loadPlayers", kBoard, "LoadLeaderboardFailed", "LoadLocalPlayerScoreComplete",
         "LoadFriendsFailed"},
        {"loadFriends", kBoard, "LoadLeaderboardComplete", "LoadLocalPlayerScoreComplete",
         "LoadFriendsFailed"},
        // No score list at all.
        {"", "no.such.board", "LoadLeaderboardFailed", "LoadLocalPlayerScoreFailed",
         "LoadFriendsComplete"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fail + " " + c.category);
        startWith(account({{"fail", {c.fail}}, {"localPlayer", {{"signedIn", true}}}}));
        call("getLeaderboard", {Value(c.category), Value(0), Value(2), Value(1), Value(10)});
        // A completed load's code is its store key, and a failed one's is empty.
        EXPECT_EQ(expectOnly(c.leaderboard).empty(), c.leaderboard.ends_with("Failed"));
        call("getLocalPlayerScore", {Value(c.category), Value(0), Value(2)});
        expectOnly(c.localScore);
        call("getLocalPlayerFriends");
        expectOnly(c.friends);
        TearDown();
    }
}

TEST_F(GameServiceTest, FriendsAndTheLocalPlayersScore) {
    startWith(account({{"localPlayer", {{"signedIn", true}}}}));
    call("getLocalPlayerFriends");
    const Value friends = call("getStoredPlayers", {Value(expectOnly("LoadFriendsComplete"))});
    EXPECT_EQ(friends.className(), "Array");
    ASSERT_EQ(friends.length(), 1u);
    EXPECT_EQ(friends.at(0).className(), "com.tovik.extensions.GCPlayer");
    EXPECT_EQ(friends.at(0).get("id").asString(), "G:kb");
    EXPECT_EQ(friends.at(0).get("alias").asString(), "小林 Søren");

    // The player has no score on the board: the record comes without one.
    call("getLocalPlayerScore", {Value(kBoard), Value(0), Value(2)});
    const Value board =
        call("getStoredLocalPlayerScore", {Value(expectOnly("LoadLocalPlayerScoreComplete"))});
    EXPECT_EQ(board.get("title").asString(), "Total Score");
    // Counts the three scores already on the board; the local player has none of them.
    EXPECT_EQ(board.get("rangeMax").toInt(), 3);
    EXPECT_TRUE(board.get("localPlayerScore").isNullish());
    EXPECT_EQ(board.get("scores").length(), 0u);  // no range and no scores on this fetch
    TearDown();

    // No friends: the empty list is stored, and fetched as an empty Array.
    startWith(account({{"friends", json::array()}, {"localPlayer", {{"signedIn", true}}}}));
    call("getLocalPlayerFriends");
    const Value none = call("getStoredPlayers", {Value(expectOnly("LoadFriendsComplete"))});
    EXPECT_EQ(none.className(), "Array");
    EXPECT_EQ(none.length(), 0u);
}

TEST_F(GameServiceTest, AScoreReportedInOneRunIsRankedInTheNext) {
    startWith(account({{"localPlayer", {{"signedIn", true}}}}));
    call("reportScore", {Value(kBoard), Value(6000)});
    expectOnly("ScoreReported");
    TearDown();

    startWith(account({{"localPlayer", {{"signedIn", true}}}}));
    // Global scope, today only.
    call("getLocalPlayerScore", {Value(kBoard), Value(0), Value(0)});
    const Value board =
        call("getStoredLocalPlayerScore", {Value(expectOnly("LoadLocalPlayerScoreComplete"))});
    // 6000 from the previous run tops today's scores. With Ana's hour-old 5000 and ghost's 4000,
    // that makes three.
    const Value mine = board.get("localPlayerScore");
    EXPECT_EQ(mine.get("rank").toInt(), 1);
    EXPECT_EQ(mine.get("value").toInt(), 6000);
    EXPECT_EQ(board.get("rangeMax").toInt(), 3);  // today: the week-old score is out
}

TEST_F(GameServiceTest, AgesAndDatesBeyondTheClockAreHeldToItsRange) {
    // Ages in the profile and dates kept by an earlier run, far beyond what a clock counts.
    const json scores = {
        {{"category", kBoard}, {"player", "G:ana"}, {"value", 1}, {"ageSeconds", 1e300}},
        {{"category", kBoard}, {"player", "G:kb"}, {"value", 2}, {"ageSeconds", -1e300}}};
    // The file sits under the data directory for the phone device.
    std::filesystem::create_directories(dataDir.path() / "device" / "phone");
    {
        std::ofstream kept(dataDir.path() / "device" / "phone" / "GameService.json");
        // Dates at the two ends of int64.
        kept << json{{"scores",
                      {{{"category", kBoard},
                        {"player", "G:me"},
                        {"value", 3},
                        {"date", std::numeric_limits<std::int64_t>::max()}},
                       {{"category", kBoard},
                        {"player", "G:me"},
                        {"value", 4},
                        {"date", std::numeric_limits<std::int64_t>::min()}}}}}
                    .dump();
    }
    startWith(account({{"scores", scores}, {"localPlayer", {{"signedIn", true}}}}));
    const auto now = std::chrono::system_clock::now();
    dev::gamekit::Leaderboard week;
    week.category = kBoard;
    week.timeScope = dev::gamekit::TimeScope::Week;
    dev::gamekit::Leaderboard allTime = week;
    allTime.timeScope = dev::gamekit::TimeScope::AllTime;
    std::vector<std::int64_t> weekValues, allValues;
    // ranked is called directly with the same now for both scopes; a missing score list counts as
    // empty.
    for (const auto& score :
         service()->ranked(week, now).scores.value_or(std::vector<dev::gamekit::Score>{}))
        weekValues.push_back(score.value);
    for (const auto& score :
         service()->ranked(allTime, now).scores.value_or(std::vector<dev::gamekit::Score>{}))
        allValues.push_back(score.value);
    // The far past is out of the week, the far future in it; both are in all time.
    const auto holds = [](const std::vector<std::int64_t>& values, std::int64_t value) {
        return std::find(values.begin(), values.end(), value) != values.end();
    };
    EXPECT_FALSE(holds(weekValues, 1));
    EXPECT_TRUE(holds(weekValues, 2));
    EXPECT_TRUE(holds(allValues, 1));
    EXPECT_TRUE(holds(allValues, 2));
    const auto dates = service()->reportedScores();
    ASSERT_EQ(dates.size(), 2u);
    // Held to the clock's range rather than wrapping: the maximum lands after now, the minimum
    // before it.
    EXPECT_GT(dates[0].date, now);
    EXPECT_LT(dates[1].date, now);
}

// The facade's calls reach the service, and its levels come back as the facade's signals.
TEST_F(GameServiceTest, ThroughTheFacade) {
    // Skips startWith: builds the runtime and device itself and drives the GCExtension facade,
    // whose signals take the place of the status listener.
    runtime.emplace(options(dataDir));
    dev::DeviceProfile profile = dev::DeviceProfile::find("phone");
    profile.gameService = account();
    dev::Device::start(*runtime, std::move(profile));
    using ext::GCExtension;
    GCExtension::init();
    Strings signals;
    std::shared_ptr<ext::GCLeaderboard> board;
    GCExtension::localPlayerAuthenticated.add(
        rt::Function([&] { signals.push_back("authenticated"); }));
    GCExtension::localPlayerScoreReported.add(rt::Function([&] { signals.push_back("reported"); }));
    // fromValue turns the delivered record into the facade's typed leaderboard.
    GCExtension::leaderboardLoadComplete.add(rt::Function([&](Value v) {
        signals.push_back("leaderboard");
        board = ext::GCLeaderboard::fromValue(v);
    }));
    const auto until = [&](std::size_t n) {
        for (int i = 0; i < 240 && signals.size() < n; ++i)
            step();
    };
    EXPECT_TRUE(GCExtension::isSupported());
    GCExtension::authenticateLocalPlayer();
    until(1);
    ASSERT_TRUE(GCExtension::isAuthenticated());
    GCExtension::reportScore(kBoard, 7000);
    until(2);
    // Global scope, today, a range of length 2 from rank 1: the local 7000 and Ana's 5000 fill it,
    // so ghost's 4000 is cut.
    GCExtension::getLeaderboard(kBoard, 0, 0, 1, 2);
    until(3);
    EXPECT_EQ(signals, (Strings{"authenticated", "reported", "leaderboard"}));
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->scores.size(), 2u);
    EXPECT_EQ(board->scores[0]->player->alias, "Me");
    EXPECT_EQ(board->scores[0]->value, 7000);
    ASSERT_NE(board->localPlayerScore, nullptr);
    EXPECT_EQ(board->localPlayerScore->rank, 1);
    GCExtension::dispose();
}

}  // namespace
}  // namespace native_test

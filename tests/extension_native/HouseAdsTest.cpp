#include "device/app/Application.h"
#include "device/core/DeviceCore.h"
#include "device/ui/ImageView.h"
#include "extension/native/HouseAdList.h"
#include "tests/device/PngBytes.h"
#include "tests/extension_native/AdsFixture.h"

namespace {

using namespace ads_test;
using namespace ext::native;

// A list entry with every key; `changes` are JSON members that replace or add keys ("url"
// with a null value is left out).
std::string entry(const std::string& name, const std::string& changes = "") {
    nlohmann::json e = {
        {"enable", 1},       {"idleEnable", 0},       {"counter", 1},
        {"rate", 0},         {"Suffix", "png"},       {"URLSchemes", name},
        {"URLName", "open"}, {"APPID", "id-" + name}, {"url", "http://127.0.0.1/" + name},
        {"imageName", name}};
    if (!changes.empty()) {
        const nlohmann::json changed = nlohmann::json::parse("{" + changes + "}");
        for (const auto& [key, value] : changed.items()) {
            if (value.is_null())
                e.erase(key);
            else
                e[key] = value;
        }
    }
    return e.dump();
}

class HouseAdsTest : public AdsTest {
  protected:
    // Serves the list (entries joined) with images for the names given, and the command words.
    void startList(const std::vector<std::string>& entries, const std::vector<std::string>& images,
                   const std::string& words = "x", const std::string& profile = "phone",
                   const std::string& more = "") {
        for (const auto& name : images) {
            writePicture(scenarioDir / "images" / (name + "_iphone.png"), 320, 50);
            writePicture(scenarioDir / "images" / (name + "_ipad.png"), 728, 90);
        }
        std::string list = "[";
        for (const auto& e : entries)
            list += (list.size() > 1 ? "," : "") + e;
        list += "]";
        startAds("[reply getAdType.php]\nraw = 00000\n[reply getSkyCmd.php]\nraw = " + words +
                     "\n[reply getHouseAdCmd.php]\nraw = " + list +
                     "\n[reply getHouseAdImage.php]\nimage-folder = images\n" + more,
                 profile);
        if (profile == "pad") {
            native().screen.DeviceWidth = 1024;
            native().screen.DeviceHeight = 768;
        }
    }
    std::vector<std::string> counts() const { return lines("changeHAdAuto()"); }
    std::shared_ptr<const HouseAdList> list() const { return native().houseAds.houseAdArray.get(); }
};

TEST_F(HouseAdsTest, AnEntryGetsItsShowsThenTheLoopDecides) {
    for (const bool loop : {true, false}) {
        SCOPED_TRACE(loop ? "loop" : "no loop");
        startList({entry("a", R"("counter": 2)")}, {"a"},
                  loop ? "enableHAdLoop:" : "disableHAdLoop:");
        ASSERT_TRUE(stepUntil("[downloadImage] END"));
        step();
        const auto view = manager().houseAdView();
        ASSERT_NE(view, nullptr);
        EXPECT_FALSE(view->hidden());
        EXPECT_TRUE(inFront(view));
        EXPECT_EQ(view->frame(), dev::makeRect(79, 270, 320, 50));
        ASSERT_TRUE(view->image());
        EXPECT_EQ(counts(), std::vector<std::string>{
                                "changeHAdAuto() hAdCounter = 0 hAdShow = 2 hAdIndex = 0"});
        stepSeconds(60);
        EXPECT_TRUE(logged("hAdShowEnd() : no ad. change to show another had."));
        EXPECT_EQ(counts().size(), 2u);
        stepSeconds(60);
        const auto seen = counts();
        ASSERT_GE(seen.size(), 3u);
        EXPECT_EQ(seen[2], "changeHAdAuto() hAdCounter = 2 hAdShow = 2 hAdIndex = 0");
        if (loop) {
            // Shown again from its first show.
            ASSERT_EQ(seen.size(), 4u);
            EXPECT_EQ(seen[3], "changeHAdAuto() hAdCounter = 0 hAdShow = 2 hAdIndex = 0");
            EXPECT_NE(list(), nullptr);
        } else {
            EXPECT_EQ(seen.size(), 3u);
            EXPECT_TRUE(logged("setHAdCmd(): all house ad have been showed."));
            EXPECT_EQ(list(), nullptr);
            stepSeconds(120);
            EXPECT_EQ(counts().size(), 3u);
        }
        endCase();
    }
}

TEST_F(HouseAdsTest, TheRateDrawDecidesBetweenAReceivedBannerAndTheHouseAd) {
    for (const int rate : {0, 10}) {
        SCOPED_TRACE(rate);
        startList({entry("a", R"("counter": 100, "rate": )" + std::to_string(rate))}, {"a"}, "x",
                  "phone", "[reply admob-banner]\nfill = banners\n");
        ASSERT_TRUE(stepUntil("[downloadImage] END"));
        native().banner.adType = AD_ADMOB;
        native().banner.adNetworkId.set("unit");
        native().banner.adRefreshSeconds = 15;
        manager().ShowAdwhirl();
        ASSERT_TRUE(stepUntil("Admob ReceiveAd()", 6));
        const auto draws = lines("Received successfully, x = ");
        ASSERT_EQ(draws.size(), 6u);
        for (const auto& line : draws) {
            // The log shows the draw plus one: 1 to 10.
            const int shown =
                std::stoi(line.substr(std::string("Received successfully, x = ").size()));
            EXPECT_GE(shown, 1);
            EXPECT_LE(shown, 10);
            EXPECT_NE(line.find(", hAd Rate = " + std::to_string(rate) +
                                ", hAd Enabled = 1, hAd Ready = 1"),
                      std::string::npos)
                << line;
        }
        EXPECT_EQ(linesStartingWith("show HAd"), rate == 10 ? 6u : 0u);
        EXPECT_EQ(linesStartingWith("show Admob"), rate == 10 ? 0u : 6u);
        EXPECT_EQ(manager().houseAdView()->hidden(), rate == 0);
        EXPECT_EQ(inFront(manager().admobContainer()), rate == 0);
        endCase();
    }
}

TEST_F(HouseAdsTest, AnEntryWithoutShowsIsPassedAtItsFirstShow) {
    startList({entry("a", R"("counter": 0)"), entry("b")}, {"a", "b"});
    ASSERT_TRUE(stepUntil("[downloadImage] END", 2));
    step();
    EXPECT_TRUE(logged("changeHAdManu() hAdCounter = 0 hAdShow = 0 hAdIndex = 1"));
    EXPECT_EQ(native().houseAds.hAdIndex, 1);
    EXPECT_EQ(native().houseAds.hAdImageName.get(), "b_iphone.png");
    EXPECT_EQ(counts().back(), "changeHAdAuto() hAdCounter = 0 hAdShow = 1 hAdIndex = 1");
    EXPECT_FALSE(manager().houseAdView()->hidden());
}

TEST_F(HouseAdsTest, EntriesAreSwitchedOffOrSkippedAsTheirKeysSay) {
    // The phone has "fb" installed.
    startList(
        {entry("fb"), entry("zero", R"("enable": 0, "idleEnable": 1)"),
         entry("nourl", R"("url": null)"), entry("negative", R"("enable": -1)"), entry("good")},
        {"fb", "zero", "nourl", "negative", "good"});
    ASSERT_TRUE(stepUntil("[downloadImage] END"));
    step();
    const auto entries = list();
    ASSERT_NE(entries, nullptr);
    const auto value = [&](int i, const char* key) { return (*entries)[i]->integer(key); };
    EXPECT_EQ(value(0, "enable"), 0);
    EXPECT_EQ(value(0, "idleEnable"), 0);
    EXPECT_EQ(value(1, "enable"), 0);
    EXPECT_EQ(value(1, "idleEnable"), 1);  // skipped, left as it was
    EXPECT_EQ(value(2, "enable"), 0);
    EXPECT_EQ(value(2, "idleEnable"), 0);
    EXPECT_EQ(value(3, "enable"), -1);  // never downloaded
    EXPECT_EQ(server->asked("getHouseAdImage.php"), 1u);
    EXPECT_EQ(native().houseAds.hAdIndex, 4);
    EXPECT_EQ(native().houseAds.hAdImageName.get(), "good_iphone.png");
}

// An empty value is a value: the app is looked for under "://", and a tap asks the store page
// for the empty item instead of opening the link.
TEST_F(HouseAdsTest, EmptyAppKeysCountAsGiven) {
    startList({entry("a", R"("counter": 50, "APPID": "", "URLSchemes": "", "URLName": "")")},
              {"a"});
    ASSERT_TRUE(stepUntil("[downloadImage] END"));
    step();
    EXPECT_TRUE(logged("checkTarget():  has not been installed."));
    EXPECT_FALSE(logged("checkTarget() warning: no any urlSchemes."));
    ASSERT_FALSE(manager().houseAdView()->hidden());
    const dev::Rect at = manager().houseAdView()->frame();
    tap({at.midX(), at.midY()});
    stepSeconds(1);
    EXPECT_EQ(linesStartingWith("single clicked."), 1u);
    EXPECT_TRUE(logged("appId:"));
    EXPECT_TRUE(dev::Application::shared().openedURLs().empty());
}

TEST_F(HouseAdsTest, ATapOpensTheStorePageOrTheLinkInEachStoreMode) {
    startList({entry("a", R"("counter": 50)")}, {"a"});
    ASSERT_TRUE(stepUntil("[downloadImage] END"));
    step();
    const dev::Rect at = manager().houseAdView()->frame();
    std::size_t taps = 0, links = 0, storePages = 0;
    // Modes 0 and 1 load the store page of the entry's "APPID"; this one is no store item, so
    // the load fails and its loading alert goes away before the next tap.
    for (const int mode : {CLICK_JUMP, AUTO_SHOW_INAPP, CLICK_SHOW_INAPP}) {
        SCOPED_TRACE(mode);
        native().store.inAppMode = mode;
        const bool storePage = mode != CLICK_JUMP;
        // One tap waits for the double tap to fail; two taps are one double tap.
        tap({at.midX(), at.midY()});
        step();
        EXPECT_EQ(linesStartingWith("single clicked."), taps);
        stepSeconds(0.5);
        EXPECT_EQ(linesStartingWith("single clicked."), taps + 1);
        stepSeconds(1);
        tap({at.midX(), at.midY()});
        step(2);
        tap({at.midX(), at.midY()});
        stepSeconds(0.5);
        EXPECT_EQ(linesStartingWith("double clicked."), taps + 1);
        EXPECT_EQ(linesStartingWith("single clicked."), taps + 1);
        stepSeconds(1);
        taps += 1;
        (storePage ? storePages : links) += 2;
        EXPECT_EQ(linesStartingWith("appId:id-a"), storePages);
        const auto urls = dev::Application::shared().openedURLs();
        ASSERT_EQ(urls.size(), links);
        EXPECT_EQ(urls.back(), "http://127.0.0.1/a");
        // A tap neither hides the house ad nor counts as a show.
        EXPECT_FALSE(manager().houseAdView()->hidden());
        EXPECT_EQ(counts().size(), 1u);
    }
}

// At a banner refresh the house ad shows when its entry allows idle shows; its show ends after
// 60 seconds by bringing the received banner back.
TEST_F(HouseAdsTest, AnIdleShowAtARefreshEndsWithTheBannerBack) {
    for (const int idle : {0, 1}) {
        SCOPED_TRACE(idle);
        // The first banner fills; the refresh's request finds none, so nothing else hides the
        // house ad before its show ends.
        startList({entry("a", R"("counter": 100, "idleEnable": )" + std::to_string(idle))}, {"a"},
                  "x", "phone",
                  "[reply admob-banner]\nfill = banners\n[reply admob-banner]\nno-fill = 3 No\n");
        ASSERT_TRUE(stepUntil("[downloadImage] END"));
        native().banner.adType = AD_ADMOB;
        native().banner.adNetworkId.set("unit");
        native().banner.adRefreshSeconds = 90;
        manager().ShowAdwhirl();
        ASSERT_TRUE(stepUntil("show Admob"));
        const auto view = manager().houseAdView();
        const auto banner = manager().admobContainer();
        EXPECT_TRUE(view->hidden());
        ASSERT_TRUE(stepUntil("refAdmob()"));
        step();
        EXPECT_TRUE(
            logged("showIdleHouseAd() bRequestingAd:NO , Idle Ad Enabled:" + std::to_string(idle)));
        EXPECT_EQ(logged("show Idle House Ad."), idle == 1);
        EXPECT_EQ(view->hidden(), idle == 0);
        EXPECT_EQ(inFront(view), idle == 1);
        EXPECT_EQ(banner->hidden(), idle == 1);
        stepSeconds(60);
        EXPECT_EQ(logged("hAdShowEnd() : change to show adwhirl."), idle == 1);
        EXPECT_TRUE(view->hidden());
        EXPECT_FALSE(banner->hidden());
        EXPECT_TRUE(inFront(banner));
        endCase();
    }
}

TEST_F(HouseAdsTest, DeactivatingDuringAShowHidesItAndItsEndOnlyWarns) {
    startList({entry("a", R"("counter": 5)")}, {"a"}, "x", "pad");
    ASSERT_TRUE(stepUntil("[downloadImage] END"));
    step();
    const auto view = manager().houseAdView();
    EXPECT_EQ(view->frame(), dev::makeRect(147, 678, 728, 90));
    EXPECT_EQ(view->image()->pixelWidth(), 728);
    stepSeconds(10);
    call("hideAds");
    EXPECT_TRUE(view->hidden());
    EXPECT_EQ(root()->subviews().front(), view);
    stepSeconds(55);
    EXPECT_TRUE(logged("hAdShowEnd() warning: house ad current: 2, your id:1 is older."));
    EXPECT_TRUE(view->hidden());
    EXPECT_EQ(counts().size(), 1u);
}

TEST_F(HouseAdsTest, ALongListWithoutShowsIsWalkedWithoutDeepening) {
    // Every entry but the last shares one picture and has no shows: once it is on disk, each
    // show passes on to the next entry from within itself, ten thousand times over.
    struct Case {
        const char* last;
        const char* shownImage;  // empty: nothing can be shown
    };
    for (const Case c : {Case{"b", "b_iphone.png"}, Case{"a", ""}}) {
        SCOPED_TRACE(c.last);
        std::vector<std::string> entries(9999, entry("a", R"("counter": 0)"));
        entries.push_back(entry(c.last, std::string(c.last) == "b" ? "" : R"("counter": 0)"));
        startList(entries, {"a", "b"});
        ASSERT_TRUE(stepUntil("[downloadImage] END", std::string(c.last) == "b" ? 2 : 1));
        step();
        const auto shows = counts();
        if (*c.shownImage) {
            EXPECT_EQ(native().houseAds.hAdIndex, 9999);
            EXPECT_EQ(native().houseAds.hAdImageName.get(), c.shownImage);
            EXPECT_EQ(shows.back(), "changeHAdAuto() hAdCounter = 0 hAdShow = 1 hAdIndex = 9999");
            EXPECT_FALSE(manager().houseAdView()->hidden());
            EXPECT_FALSE(logged("loadHAd() error: no house ad can be shown."));
        } else {
            // Once round the list and one more try, then the walk gives up.
            EXPECT_EQ(shows.size(), 10002u);
            EXPECT_EQ(lines("loadHAd() error: no house ad can be shown.").size(), 1u);
        }
        endCase();
    }
}

// What a hostile server once served: a picture wider than any surface, and one cut short.
std::vector<std::uint8_t> badPicture(bool wide, const std::filesystem::path& scratch) {
    if (wide)
        return device_test::encodedNoise("png", 40000, 1);
    writePicture(scratch, 320, 50);
    std::ifstream in(scratch, std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    bytes.resize(bytes.size() * 9 / 10);
    return bytes;
}

void writeBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

TEST_F(HouseAdsTest, APictureThatCannotBeStoredIsAFailedTryNotAShow) {
    startList({entry("a")}, {"a"});
    dev::DeviceCore::current()->files().setWriteBytes([](int, const std::string&) {
        errno = ENOSPC;
        return false;
    });
    ASSERT_TRUE(stepUntil("[downloadImage] END"));
    step();
    EXPECT_EQ(lines("[downloadImage] error:a_iphone.png can not be written! (No space left on "
                    "device)")
                  .size(),
              8u);
    EXPECT_EQ(lines("[downloadImage] YES code:200").size(), 8u);
    EXPECT_EQ(lines("changeHAdAuto()").size(), 0u);
    EXPECT_FALSE(native().houseAds.hAdReady);
    EXPECT_EQ(manager().houseAdView(), nullptr);
    EXPECT_TRUE(std::filesystem::is_empty(documents()));
}

// An image is kept and used by its size alone; one that cannot be decoded (wider than any
// surface, cut short) is shown as a house ad without a picture, whether it was kept by an
// earlier run or served now.
TEST_F(HouseAdsTest, AnImageThatIsNoPictureIsKeptAndShowsTheViewWithoutAPicture) {
    for (const bool kept : {true, false}) {
        for (const bool wide : {true, false}) {
            SCOPED_TRACE(std::string(kept ? "kept, " : "served, ") +
                         (wide ? "40000 x 1" : "cut short"));
            const auto bad = badPicture(wide, scenarioDir / "whole.png");
            const auto onDisk = dataDir / "device" / "phone" / "Documents" / "a_iphone.png";
            std::filesystem::create_directories(scenarioDir / "images");
            writeBytes(kept ? onDisk : scenarioDir / "images" / "a_iphone.png", bad);
            startList({entry("a", R"("counter": 2)")}, {});
            ASSERT_TRUE(stepUntil("changeHAdAuto()"));
            step();

            EXPECT_EQ(server->asked("getHouseAdImage.php"), kept ? 0u : 1u);
            EXPECT_EQ(linesStartingWith("[fileExist]"), 0u);
            EXPECT_EQ(linesStartingWith("[downloadImage] YES code:200"), kept ? 0u : 1u);
            EXPECT_EQ(readDocument("a_iphone.png"), std::string(bad.begin(), bad.end()));
            const auto view = manager().houseAdView();
            ASSERT_NE(view, nullptr);
            EXPECT_FALSE(view->hidden());
            EXPECT_FALSE(view->image());
            // The screen draws the view without its picture.
            dev::Screen& screen = dev::Screen::current();
            cairo_surface_t* surface = cairo_image_surface_create(
                CAIRO_FORMAT_ARGB32, screen.widthPixels(), screen.heightPixels());
            cairo_t* cr = cairo_create(surface);
            screen.draw(cr);
            EXPECT_EQ(cairo_status(cr), CAIRO_STATUS_SUCCESS);
            cairo_destroy(cr);
            cairo_surface_destroy(surface);
            endCase();
        }
    }
}

}  // namespace

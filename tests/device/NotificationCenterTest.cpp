/*
 * Tests of NotificationCenter's default center. Deactivating and then activating the application
 * should post the four lifecycle notifications in the platform's order, with the game's DEACTIVATE
 * listener heard between them. Removing observers by token, or by token and name, should take
 * effect even in the middle of a post, and a callback added during a post should hear only later
 * posts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/app/NotificationCenter.h"
#include "runtime/system/NativeApplication.h"
#include "tests/device/DeviceFixture.h"

namespace {

using dev::NotificationCenter;

using NotificationCenterTest = DeviceFixture;

TEST_F(NotificationCenterTest, LeavingAndComingBackPostTheLifecycleInThePlatformsOrder) {
    std::vector<std::string> heard;
    auto& center = NotificationCenter::defaultCenter();
    for (const char* name : {dev::kWillResignActive, dev::kDidEnterBackground,
                             dev::kWillEnterForeground, dev::kDidBecomeActive}) {
        // The fixture object is the token for all four observers.
        center.addObserver(this, name, [&](const std::string& n) { heard.push_back(n); });
    }
    // The game's own listener hears after the device's observers.
    rt::NativeApplication::nativeApplication()->addEventListener(
        rt::Event::DEACTIVATE, [&](rt::Event&) { heard.push_back("game: deactivate"); });

    // Deactivation should post resign-active and enter-background before the game's listener hears
    // DEACTIVATE.
    rt::NativeApplication::nativeApplication()->deactivate();
    rt::NativeApplication::nativeApplication()->activate();
    // There is no game entry after activation, since only DEACTIVATE is listened for.
    EXPECT_EQ(heard, (std::vector<std::string>{"UIApplicationWillResignActiveNotification",
                                               "UIApplicationDidEnterBackgroundNotification",
                                               "game: deactivate",
                                               "UIApplicationWillEnterForegroundNotification",
                                               "UIApplicationDidBecomeActiveNotification"}));
}

TEST_F(NotificationCenterTest, ObserversAreRemovedByTokenAndNameEvenDuringAPost) {
    auto& center = NotificationCenter::defaultCenter();
    std::vector<std::string> heard;
    // Only the addresses of `a` and `b` are used, as observer tokens.
    int a = 0, b = 0;
    center.addObserver(&a, "ping", [&](const std::string&) {
        heard.push_back("a");
        // Removes b before its turn, and adds a callback that waits for the next post.
        center.removeObserver(&b);
        center.addObserver(&b, "ping", [&](const std::string&) { heard.push_back("b again"); });
    });
    center.addObserver(&b, "ping", [&](const std::string&) { heard.push_back("b"); });
    center.addObserver(&a, "pong", [&](const std::string&) { heard.push_back("a pong"); });
    // `b` was removed during `a`'s callback, so it is not heard; the replacement added then waits
    // for the next post.
    center.post("ping");
    EXPECT_EQ(heard, std::vector<std::string>{"a"});

    heard.clear();
    // Removes `a` only for "ping"; its "pong" observer stays.
    center.removeObserver(&a, "ping");
    center.post("ping");
    center.post("pong");
    // A name with no observers is posted to nobody.
    center.post("nobody");
    EXPECT_EQ(heard, (std::vector<std::string>{"b again", "a pong"}));
}

}  // namespace

#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "device/ui/Screen.h"
#include "device/ui/Window.h"
#include "extension/native/ExtensionAdwhirl.h"
#include "extension/native/JXActionSheet.h"
#include "extension/native/MoreAppsCatalogue.h"
#include "runtime/events/StatusEvent.h"
#include "runtime/loop/FrameLoop.h"
#include "tests/extension_native/NativeFixture.h"

namespace native_test {

// A started device with the real manager and its more-apps sheet, the shuffle's clock fixed.
class MoreAppsTest : public NativeTest {
  protected:
    template <class Adjust>
    void startSheet(const std::string& profile, Adjust adjust) {
        start(profile, adjust);
        context->addEventListener(rt::StatusEvent::STATUS, rt::Listener([this](rt::Event& event) {
                                      heard.push_back(static_cast<rt::StatusEvent&>(event).level());
                                  }));
        manager().setShuffleClock([] { return 1800000000; });
    }
    void startSheet(const std::string& profile = "phone") {
        startSheet(profile, [](dev::DeviceProfile&) {});
    }

    ext::native::ExtensionAdwhirl& manager() {
        auto* made = dynamic_cast<ext::native::ExtensionAdwhirl*>(native().managerInstance.get());
        EXPECT_NE(made, nullptr);
        return *made;
    }
    ext::native::JXActionSheet& sheet() { return *manager().sheet(); }
    dev::View& root() { return *dev::Window::key().rootViewController()->view(); }
    bool sheetOnScreen() { return manager().sheet()->isDescendantOf(root()); }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            runtime->settleOutsideWork(std::chrono::minutes(1));
            rt::FrameLoop(*runtime).tick();
        }
    }
    // Frames enough for a 0.2-second animation to end at any frame rate the tests use.
    void settle() { step(12); }

    // A finger's tap on a view, where the screen shows its centre.
    void tap(const dev::View& view) {
        const dev::Rect b = view.bounds();
        const dev::Point at = view.convertToAncestor({b.midX(), b.midY()}, nullptr);
        dev::Screen::current().pointerDown(at.x, at.y);
        dev::Screen::current().pointerUp(at.x, at.y);
    }

    // Catalogue indexes of the listed entries, in display order.
    std::vector<int> listed() {
        const auto& state = native();
        return std::vector<int>(state.store.moreAppsIndexes.begin(),
                                state.store.moreAppsIndexes.begin() + state.store.itemCount);
    }

    // The log lines from the last line equal to `from` on (empty when it never came), without
    // the server client's lines, which its threads write at any time.
    std::vector<std::string> logFrom(const std::string& from) {
        std::vector<std::string> lines;
        for (auto& line : logLines()) {
            if (!line.starts_with("["))
                lines.push_back(std::move(line));
        }
        for (std::size_t i = lines.size(); i-- > 0;) {
            if (lines[i] == from)
                return std::vector<std::string>(lines.begin() + static_cast<long>(i), lines.end());
        }
        return {};
    }

    static std::string schemeName(int index) {
        const std::string_view url =
            ext::native::catalogueEntries()[static_cast<std::size_t>(index)].scheme;
        return std::string(url.substr(0, url.find(':')));
    }

    std::vector<std::string> heard;
};

}  // namespace native_test

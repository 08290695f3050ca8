#pragma once

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "device/ui/Screen.h"
#include "device/ui/Window.h"
#include "extension/native/ExtensionAdwhirl.h"
#include "extension/native/MakerClient.h"
#include "extension/native/NativeState.h"
#include "runtime/backend/headless/HeadlessOptions.h"
#include "runtime/loop/FrameLoop.h"
#include "tests/extension_native/EightHostServer.h"
#include "tests/extension_native/NativeFixture.h"

namespace ads_test {

// A PNG of w x h filled with a pattern that does not compress away (house-ad images of 1024
// bytes or less count as damaged).
inline void writePicture(const std::filesystem::path& file, int w, int h) {
    std::filesystem::create_directories(file.parent_path());
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    unsigned seed = 7;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w * 4; ++x) {
            seed = seed * 1103515245u + 12345u;
            data[y * stride + x] = static_cast<unsigned char>(seed >> 16);
        }
    }
    cairo_surface_mark_dirty(surface);
    cairo_surface_write_to_png(surface, file.c_str());
    cairo_surface_destroy(surface);
}

// The manager, its fetches and its banners on a device whose maker hosts (and so its ad
// networks' servers) are a maker-server's. Scenarios are written per test; "banners/" and
// "images/" in the scenario folder hold the pictures.
class AdsTest : public native_test::NativeTest {
  protected:
    void SetUp() override {
        NativeTest::SetUp();
        for (const char* size : {"320x50", "728x90"}) {
            const int w = std::stoi(size);
            const int h = std::stoi(std::string(size).substr(4));
            writePicture(scenarioDir / "banners" / (std::string(size) + ".png"), w, h);
        }
    }
    void TearDown() override {
        NativeTest::TearDown();
        server.reset();
    }
    // Ends the case of a table: a later case starts from an empty data folder and a new log.
    void endCase() {
        TearDown();
        clearData();
    }
    void clearData() {
        for (const auto& entry : std::filesystem::directory_iterator(dataDir.path()))
            std::filesystem::remove_all(entry.path());
    }

    // Serves the scenario and starts the device (a shipped profile, changed by `adjust`) and the
    // context; the manager's fetches start at once.
    void startAds(const std::string& scenario, const std::string& profile = "phone",
                  std::function<void(dev::DeviceProfile&)> adjust = {}) {
        server.emplace(scenario, scenarioDir.path());
        start(profile, [&](dev::DeviceProfile& p) {
            p.makerHosts = server->hosts();
            if (adjust)
                adjust(p);
        });
    }

    ext::native::ExtensionAdwhirl& manager() {
        auto* m = dynamic_cast<ext::native::ExtensionAdwhirl*>(native().managerInstance.get());
        if (!m)
            throw std::logic_error("no manager");
        return *m;
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            runtime->settleOutsideWork(rt::HeadlessOptions::defaultIoPatience);
            rt::FrameLoop(*runtime).tick();
        }
    }
    void stepSeconds(double seconds) {
        step(static_cast<int>(seconds * runtime->options().fps + 0.5));
    }
    // Steps until the log has `count` lines beginning with the prefix; false after `limit` frames.
    bool stepUntil(const std::string& prefix, std::size_t count = 1, int limit = 20000) {
        for (int i = 0; i < limit; ++i) {
            if (linesStartingWith(prefix) >= count)
                return true;
            step();
        }
        return false;
    }
    // Headless frames until the log has the line; false after `limit` frames. Only a test of a
    // peer that stays silent sets a short patience: a live server on a busy machine may take long.
    bool stepUntilLine(
        const std::string& line, int limit = 20000,
        std::chrono::milliseconds patience = rt::HeadlessOptions::defaultIoPatience) {
        for (int i = 0; i < limit; ++i) {
            if (logged(line))
                return true;
            runtime->settleOutsideWork(patience);
            rt::FrameLoop(*runtime).tick();
        }
        return logged(line);
    }
    double seconds() const {
        return static_cast<double>(runtime->frameCount()) / runtime->options().fps;
    }
    std::size_t linesStartingWith(const std::string& prefix) const {
        std::size_t n = 0;
        for (const auto& line : logLines())
            n += line.rfind(prefix, 0) == 0;
        return n;
    }
    // The log lines beginning with the prefix.
    std::vector<std::string> lines(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& line : logLines()) {
            if (line.rfind(prefix, 0) == 0)
                out.push_back(line);
        }
        return out;
    }
    std::filesystem::path documents() const {
        return dev::Device::current().folder() / "Documents";
    }
    void writeDocument(const std::string& name, const std::string& bytes) {
        std::filesystem::create_directories(documents());
        std::ofstream(documents() / name, std::ios::binary) << bytes;
    }
    std::string readDocument(const std::string& name) const {
        std::ifstream in(documents() / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::shared_ptr<dev::View> root() const {
        return dev::Window::key().rootViewController()->view();
    }
    bool inFront(const std::shared_ptr<dev::View>& view) const {
        const auto& children = root()->subviews();
        return !children.empty() && children.back() == view;
    }
    // A tap at a screen point.
    void tap(dev::Point at) {
        dev::Screen::current().pointerDown(at.x, at.y);
        dev::Screen::current().pointerUp(at.x, at.y);
    }

    TempFolder scenarioDir{"bmx-ads"};
    std::optional<native_test::EightHostServer> server;
};

// The fetches' replies for a test that sets the network itself: no ads from the server, no
// command words, and an empty house-ad list.
inline const std::string kQuietServer =
    "[reply getAdType.php]\nraw = 00000\n[reply getSkyCmd.php]\nraw = x\n"
    "[reply getHouseAdCmd.php]\nraw = []\n";

}  // namespace ads_test

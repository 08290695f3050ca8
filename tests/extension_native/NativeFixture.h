#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/core/Device.h"
#include "device/profile/DeviceProfile.h"
#include "extension/native/MakerClient.h"
#include "extension/native/Manager.h"
#include "extension/native/NativeState.h"
#include "runtime/core/Runtime.h"
#include "runtime/extension/ExtensionContext.h"
#include "tests/support/TempFolder.h"

namespace native_test {

// A manager that writes down what the native functions ask of it.
struct RecordingManager : ext::native::Manager {
    std::vector<std::string> calls;
    bool rated = false;
    bool* gone = nullptr;

    ~RecordingManager() override {
        if (gone)
            *gone = true;
    }
    void dispose() override { calls.push_back("dispose"); }
    void ShowAdwhirl() override { calls.push_back("ShowAdwhirl"); }
    void HideAdwhirl() override { calls.push_back("HideAdwhirl"); }
    bool showRateAlert() override {
        calls.push_back("showRateAlert");
        return rated;
    }
    void showDialog(const std::string& title, const std::string& content, const std::string& ok,
                    const std::string& cancel, const std::string& url,
                    const std::optional<std::string>& action) override {
        calls.push_back("showDialog(" + title + "," + content + "," + ok + "," + cancel + "," +
                        url + "," + action.value_or("(none)") + ")");
    }
};

// A runtime with a started device and a context of the real native library, as the facade opens
// it. Every test has a runtime of its own, and with it a fresh native state.
class NativeTest : public ::testing::Test {
  protected:
    static rt::RuntimeOptions options(const std::filesystem::path& dir) {
        rt::RuntimeOptions o;
        o.dataDir = dir;
        o.device = true;
        return o;
    }

    void TearDown() override {
        if (context)
            context->dispose();
        context.reset();
        runtime.reset();
    }

    // Starts the runtime and its device with a shipped profile as `adjust` changes it, then
    // opens the context.
    template <class Adjust>
    void start(const std::string& profileName, Adjust adjust) {
        rt::RuntimeOptions settings = options(dataDir);
        if (adjustRuntime)
            adjustRuntime(settings);
        runtime.emplace(std::move(settings));
        dev::DeviceProfile profile = dev::DeviceProfile::find(profileName);
        adjust(profile);
        dev::Device::start(*runtime, std::move(profile));
        open();
    }
    template <class Adjust>
    void start(Adjust adjust) {
        start("phone", adjust);
    }
    void start(const std::string& profileName = "phone") {
        start(profileName, [](dev::DeviceProfile&) {});
    }

    // Opens a context; the maker-server client takes `timing` as it starts.
    void open() {
        native().timing.set(timing);
        context =
            rt::ExtensionContext::createExtensionContext("com.tovik.extensions", std::nullopt);
        ASSERT_NE(context, nullptr);
    }

    // The runtime's native state (its initializer runs on first use).
    ext::native::NativeState& native() const {
        return ext::native::NativeState::ofExtensionData(
            rt::ExtensionContext::extensionData("com.tovik.extensions"));
    }

    // Installs a recording manager in the slot the context initializer fills.
    RecordingManager& installManager() {
        auto made = std::make_unique<RecordingManager>();
        RecordingManager& manager = *made;
        native().managerInstance = std::move(made);
        return manager;
    }

    rt::Value call(const std::string& name, const std::vector<rt::Value>& args = {}) {
        return context->call(name, args);
    }

    // The device log's lines so far (the part rolled into device.log.1 first).
    std::vector<std::string> logLines() const {
        std::vector<std::string> lines;
        for (const char* name : {"device.log.1", "device.log"}) {
            std::ifstream in(dev::Device::current().folder() / name);
            for (std::string line; std::getline(in, line);)
                lines.push_back(line);
        }
        return lines;
    }
    bool logged(const std::string& line) const {
        const auto lines = logLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    ext::native::ClientTiming timing;
    // Changes the options of the runtimes start() makes, when set.
    std::function<void(rt::RuntimeOptions&)> adjustRuntime;
    TempFolder dataDir{"bmx-native"};
    std::optional<rt::Runtime> runtime;
    std::shared_ptr<rt::ExtensionContext> context;
};

}  // namespace native_test

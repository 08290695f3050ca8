#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>

#include "device/core/Device.h"
#include "runtime/core/Runtime.h"
#include "runtime/loop/FrameLoop.h"
#include "tests/support/TempFolder.h"

// A headless runtime of the test's own, its data in a temporary folder, with a device started.
class DeviceFixture : public ::testing::Test {
  protected:
    DeviceFixture() { startRuntime(); }

    // A fresh runtime (and device) over the same data folder, as a later start of the program.
    void startRuntime(const std::string& profile = "phone") {
        startRuntime(dev::DeviceProfile::find(profile));
    }
    void startRuntime(dev::DeviceProfile profile) {
        runtime_.reset();
        rt::RuntimeOptions options;
        options.dataDir = data_.path();
        runtime_ = std::make_unique<rt::Runtime>(options);
        dev::Device::start(*runtime_, std::move(profile));
    }
    void endRuntime() { runtime_.reset(); }

    // Headless frames as the headless backend steps them: outside work settles, then the tick.
    // The patience is long: a test machine under load must not give a thread up.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            runtime_->settleOutsideWork(std::chrono::minutes(1));
            rt::FrameLoop(*runtime_).tick();
        }
    }
    std::uint64_t frame() const { return runtime_->frameCount(); }
    rt::Runtime& runtime() { return *runtime_; }

    TempFolder data_{"bmx-device-test"};
    std::unique_ptr<rt::Runtime> runtime_;
};

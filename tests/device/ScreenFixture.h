#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "device/ui/Screen.h"
#include "runtime/core/Runtime.h"
#include "runtime/loop/FrameLoop.h"

// A runtime of its own (headless clock, 30 frames a second) with a phone screen installed.
class ScreenFixture : public testing::Test {
  protected:
    ScreenFixture()
        : screen_(dev::Screen::install(runtime_, {480, 320}, {960, 640})), loop_(runtime_) {}

    void tick(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            loop_.tick();
    }
    // A tap at a screen point: true when a device view took it.
    bool tap(double x, double y) {
        const bool taken = screen_.pointerDown(x, y);
        screen_.pointerUp(x, y);
        return taken;
    }
    // The centre of a view on the screen.
    static dev::Point centreOf(const dev::View& view) {
        return view.convertToAncestor({view.bounds().size.width / 2, view.bounds().size.height / 2},
                                      nullptr);
    }
    dev::View& root() { return *dev::Window::key().rootViewController()->view(); }

    rt::Runtime runtime_;
    dev::Screen& screen_;
    rt::FrameLoop loop_;
};

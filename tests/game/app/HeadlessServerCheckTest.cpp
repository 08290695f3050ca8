// The server check of a whole game run headless against an in-process maker-server: the run
// waits for each reply before it steps on, so the update timer's requests go out at the same
// frames in every run, one each period of the runtime's clock.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/app/Main.h"
#include "game/symbols/registerSymbols.h"
#include "runtime/backend/headless/HeadlessBackend.h"
#include "runtime/backend/headless/RecordingMixer.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"
#include "tests/support/LocalMakerServer.h"
#include "tests/support/TempFolder.h"

namespace {

// What one run sent: the frame of each request the game made and the targets the server saw.
struct Sent {
    std::vector<std::uint64_t> frames;
    std::vector<std::string> targets;
};

// Runs the game from a fresh data folder for `frames` frames against a server answering
// `scenario`.
Sent runGame(const std::string& scenario, std::uint64_t frames) {
    const TempFolder dir("bmx-headless-server");
    Sent sent;
    {
        LocalMakerServer server(scenario, dir);
        rt::RuntimeOptions options;
        options.dataDir = dir;
        options.server = server.url();
        rt::Runtime runtime(options);
        runtime.setSoundMixer(std::make_shared<rt::RecordingMixer>());
        registerSymbols();
        rt::Stage stage;
        stage.addChild(std::make_shared<Main>());

        // Every request goes through LoadXML, which counts it.
        std::uint32_t counted = 0;
        auto record = [&] {
            for (; counted < Main::linkServerCnt; ++counted)
                sent.frames.push_back(runtime.frameCount());
        };
        record();
        rt::HeadlessOptions headless;
        headless.frames = frames;
        rt::HeadlessBackend backend(runtime, stage, headless);
        backend.setAfterFrame([&](std::uint64_t) { record(); });
        backend.run();

        for (const auto& request : server.requests())
            sent.targets.push_back(request.target);
        stage.removeChildren();
    }
    return sent;
}

TEST(HeadlessServerCheck, RequestsGoOutEveryFiveSecondsOfTheClockAtTheSameFramesInEveryRun) {
    // Three minutes at 30 frames a second: the request of the start-up, then one for each of
    // the update timer's 36 ticks. One frame more lets the last request reach the server.
    const Sent first = runGame("[reply]\ntype = No\n", 5401);
    std::vector<std::uint64_t> expected;
    for (std::uint64_t frame = 0; frame <= 5400; frame += 150)
        expected.push_back(frame);
    EXPECT_EQ(first.frames, expected);
    ASSERT_EQ(first.targets.size(), expected.size());

    const Sent second = runGame("[reply]\ntype = No\n", 5401);
    EXPECT_EQ(second.frames, first.frames);
    EXPECT_EQ(second.targets, first.targets);
}

}  // namespace

// What the largest command reply the device takes (8 MB, the HTTP client's cap) costs the main
// thread. Every word of it is applied in order on the fetching thread, each with its log line;
// only "CancelNotify" runs on the main thread, at most one word a frame (the fetch waits for it),
// so the reply holds the other words of a real reply, and one anchor word at its very end that
// tells when the last word was applied.
//
// Arg 0, a window run: frames on the real clock a millisecond apart never wait for the fetch;
// "longest_frame_ms" is the longest of them while the words are applied.
// Arg 1, a headless run: each frame waits for the work beside the game, so the frame in which the
// words are applied holds them all; "longest_frame_ms" is that frame.
// In both, "main_thread_ms" is the time spent in frames until the last word was applied,
// "words_ms" the real time from the first frame to then, and "frames" how many frames it took.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "device/core/Device.h"
#include "device/net/HttpGet.h"
#include "extension/native/MakerClient.h"
#include "extension/native/NativeState.h"
#include "runtime/core/Runtime.h"
#include "runtime/extension/ExtensionContext.h"
#include "runtime/loop/FrameLoop.h"
#include "tests/support/LocalMakerServer.h"

namespace {

// The anchor that ends the reply (`adPosition` 5); no other word of the reply sets the anchor.
constexpr const char* LAST_WORD = "RightOfBottom";

// The words of a real reply, repeated up to the cap, then the anchor word.
std::string eightMegabytesOfWords() {
    const std::string words =
        "CLICK_JUMP:Rate5Star:enableHAdLoop:showInnerMoreApps:setFree:disableShowLoading:x::";
    std::string reply;
    const std::size_t room = dev::HttpGet::maxBodyBytes - std::string(LAST_WORD).size();
    while (reply.size() + words.size() <= room)
        reply += words;
    return reply + LAST_WORD;
}

void commandWordsOfEightMegabytes(benchmark::State& state) {
    const bool headless = state.range(0) == 1;
    std::string name = (std::filesystem::temp_directory_path() / "bmx-words-bench-XXXXXX").string();
    const std::filesystem::path dataDir = ::mkdtemp(name.data());
    std::ofstream(dataDir / "words.txt", std::ios::binary) << eightMegabytesOfWords();
    const std::string scenario = R"([reply getAdType.php]
raw = 00000
[reply getSkyCmd.php]
raw-file = words.txt
[reply getHouseAdCmd.php]
raw = [{"enable": 0}]
)";
    const LocalMakerServer server(scenario, dataDir, maker::MAX_HOSTS);

    double longestMs = 0, mainThreadMs = 0, wordsMs = 0, frames = 0;
    for (auto _ : state) {
        rt::RuntimeOptions options;
        options.dataDir = dataDir / "run";
        options.device = true;
        options.headless = headless;
        rt::Runtime runtime(options);
        dev::DeviceProfile profile = dev::DeviceProfile::find("phone");
        std::ranges::copy(server.hosts(), profile.makerHosts.begin());
        dev::Device::start(runtime, std::move(profile));
        ext::native::NativeState& native = ext::native::NativeState::ofExtensionData(
            rt::ExtensionContext::extensionData("com.tovik.extensions"));
        auto context =
            rt::ExtensionContext::createExtensionContext("com.tovik.extensions", std::nullopt);

        const auto first = std::chrono::steady_clock::now();
        for (frames = 0; native.banner.adPosition != 5; ++frames) {
            const auto start = std::chrono::steady_clock::now();
            if (headless)
                runtime.settleOutsideWork(std::chrono::seconds(60));
            rt::FrameLoop(runtime).tick();
            const auto end = std::chrono::steady_clock::now();
            const double ms = std::chrono::duration<double, std::milli>(end - start).count();
            longestMs = std::max(longestMs, ms);
            mainThreadMs += ms;
            if (!headless)
                std::this_thread::sleep_until(start + std::chrono::milliseconds(1));
        }
        wordsMs +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - first)
                .count();
        if (context)
            context->dispose();
        std::filesystem::remove_all(options.dataDir);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["longest_frame_ms"] = longestMs;
    state.counters["main_thread_ms"] = mainThreadMs / runs;
    state.counters["words_ms"] = wordsMs / runs;
    state.counters["frames"] = frames;
    std::filesystem::remove_all(dataDir);
}

}  // namespace

BENCHMARK(commandWordsOfEightMegabytes)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// Frames while the extension's manager fetches from the maker's servers: the fetches block only
// their own threads, so a frame never waits for a server. Each iteration is one frame of a run on
// the real clock (as a window run: outside work is never waited for), a millisecond apart, with a
// context open, against a maker-server whose first hosts are slow, answer 500 or are down; the
// pauses between tries are shortened to 0.2 s so the whole road runs within the frames.
// "longest_frame_ms" is the longest frame, "fetches_done" how many of the three fetches ended.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "device/core/Device.h"
#include "extension/native/MakerClient.h"
#include "extension/native/NativeState.h"
#include "runtime/core/Runtime.h"
#include "runtime/extension/ExtensionContext.h"
#include "runtime/loop/FrameLoop.h"
#include "tools/maker-server/MakerServer.h"

namespace {

void framesDuringFetches(benchmark::State& state) {
    const std::string scenario = R"([host 1]
delay = 400
[host 2]
status = 500
[host 3]
down = yes
[reply getAdType.php]
raw = 3095ca-app-pub-0000000000000001/0000000001
[reply getSkyCmd.php]
raw = CLICK_JUMP:CenterOfTop:
[reply getHouseAdCmd.php]
raw = [{"enable": 1}]
)";
    std::string name = (std::filesystem::temp_directory_path() / "bmx-fetch-bench-XXXXXX").string();
    const std::filesystem::path dataDir = ::mkdtemp(name.data());
    maker::MakerServer server(maker::Scenario::parse(scenario, "bench.scenario", dataDir), nullptr);
    const int port = server.bindHosts(0, maker::MAX_HOSTS);
    std::thread serving([&] { server.run(); });
    while (!server.serving())
        std::this_thread::yield();
    {
        rt::RuntimeOptions options;
        options.dataDir = dataDir;
        options.device = true;
        options.headless = false;
        ext::native::ClientTiming timing;
        for (auto* fetch : {&timing.adType, &timing.skyCmd, &timing.houseAdCmd, &timing.image})
            fetch->pause = 0.2;
        rt::Runtime runtime(options);
        dev::DeviceProfile profile = dev::DeviceProfile::find("phone");
        for (int host = 1; host <= maker::MAX_HOSTS; ++host) {
            profile.makerHosts[static_cast<std::size_t>(host - 1)] =
                "127.0.0." + std::to_string(host) + ":" + std::to_string(port);
        }
        dev::Device::start(runtime, std::move(profile));
        ext::native::NativeState::ofExtensionData(
            rt::ExtensionContext::extensionData("com.tovik.extensions"))
            .timing.set(timing);
        auto context =
            rt::ExtensionContext::createExtensionContext("com.tovik.extensions", std::nullopt);

        double longestMs = 0;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            rt::FrameLoop(runtime).tick();
            const auto end = std::chrono::steady_clock::now();
            longestMs =
                std::max(longestMs, std::chrono::duration<double, std::milli>(end - start).count());
            std::this_thread::sleep_until(start + std::chrono::milliseconds(1));
        }
        state.counters["longest_frame_ms"] = longestMs;
        std::ifstream log(dev::Device::current().folder() / "device.log");
        int ended = 0;
        for (std::string line; std::getline(log, line);) {
            ended += line == "[getAd] END" || line == "[getCmd] END" || line == "[getHADCmd] END";
        }
        state.counters["fetches_done"] = ended;
        if (context)
            context->dispose();
    }
    server.stop();
    serving.join();
    std::filesystem::remove_all(dataDir);
}

}  // namespace

BENCHMARK(framesDuringFetches)->Iterations(6000)->Unit(benchmark::kMicrosecond);

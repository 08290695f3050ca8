#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "runtime/core/MainThreadQueue.h"
#include "runtime/core/OutsideWork.h"

namespace rt {

class HttpClient;
class SoundMixer;

// Settings chosen by the executable (command line) or by a test.
struct RuntimeOptions {
    double fps = 30.0;
    std::uint32_t seed = 1;
    // Headless: the clock advances exactly 1/fps per frame. Window: the clock is real time.
    bool headless = true;
    // Simulated device: the runtime reports the device processor architecture ("ARM").
    bool device = false;
    // Where local stores are kept; empty means $XDG_DATA_HOME/<appName> (or ~/.local/share).
    std::filesystem::path dataDir;
    std::string appName = "bmx";
    // Address of the maker's version server (--server); empty means the built-in one.
    std::string server;
};

// The one application runtime of a process: its clock, frame counter, main-thread queue and
// random generator. The executable (or a test fixture) creates it; runtime classes that the
// game constructs on their own, such as timers, find it through current().
class Runtime {
  public:
    explicit Runtime(RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The live runtime; throws std::logic_error when none exists.
    static Runtime& current();
    static bool exists();

    const RuntimeOptions& options() const { return options_; }
    MainThreadQueue& mainQueue() { return mainQueue_; }
    // Work running off the main thread whose outcome the main thread waits for (HTTP requests).
    OutsideWork& outsideWork() { return outsideWork_; }
    // Headless, before each tick: lets outside work finish so that its outcome is delivered by
    // the coming tick, waiting at most `patience` of real time (see OutsideWork::settle).
    void settleOutsideWork(std::chrono::milliseconds patience);

    // Milliseconds since start-up as the game's timers see them.
    double clockMs() const;
    std::uint64_t frameCount() const { return frameCount_; }
    // Advances the frame counter, and the clock by 1/fps in headless mode.
    void advanceFrame();

    // Uniform in [0, 1), from the seeded generator.
    double random();

    // The resolved data directory for local stores.
    std::filesystem::path dataDir() const;

    // The audio backend the executable or a test installed; null: sounds play silently.
    void setSoundMixer(std::shared_ptr<SoundMixer> mixer) { soundMixer_ = std::move(mixer); }
    const std::shared_ptr<SoundMixer>& soundMixer() const { return soundMixer_; }

    // The worker that runs HTTP requests, started on first use. When the runtime ends, running
    // requests are cancelled and the worker is joined before the main-thread queue goes away.
    std::weak_ptr<HttpClient> httpClient();

  private:
    double headlessClockAt(std::uint64_t frame) const;

    RuntimeOptions options_;
    MainThreadQueue mainQueue_;
    OutsideWork outsideWork_{mainQueue_, [this] { return clockMs(); }};
    std::uint64_t frameCount_ = 0;
    double headlessClockMs_ = 0.0;
    double startRealMs_;
    std::mt19937_64 random_;
    Runtime* previous_;
    std::shared_ptr<SoundMixer> soundMixer_;
    std::shared_ptr<HttpClient> httpClient_;
};

}  // namespace rt

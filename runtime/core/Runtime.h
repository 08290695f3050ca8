#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "runtime/core/MainThreadQueue.h"
#include "runtime/core/OutsideWork.h"

namespace rt {

class ScreenOverlay;
class SoundMixer;

namespace detail {
// A process-wide number for each kind of per-runtime state, handed out on first use.
std::size_t newStateSlot();
template <class T>
std::size_t stateSlot() {
    static const std::size_t slot = newStateSlot();
    return slot;
}
}  // namespace detail

// Settings chosen by the executable (command line) or by a test.
struct RuntimeOptions {
    double fps = 30.0;
    std::uint32_t seed = 1;
    // Headless: the clock advances exactly 1/fps per frame. Window: the clock is real time.
    bool headless = true;
    // Simulated device: the runtime reports the device processor architecture ("ARM").
    bool device = false;
    // A backgrounded application is suspended, as a phone suspends it: between DEACTIVATE and
    // ACTIVATE no frame is stepped and the clock stands still (see Runtime::setSuspended).
    bool suspendInBackground = false;
    // Where local stores are kept; empty means $XDG_DATA_HOME/<appName> (or ~/.local/share).
    std::filesystem::path dataDir;
    std::string appName = "bmx";
    // Address of the maker's version server (--server); empty means the built-in one.
    std::string server;
    // The machine's calendar, which a window run's date follows; tests put one of their own here.
    std::function<std::chrono::system_clock::time_point()> systemClock = [] {
        return std::chrono::system_clock::now();
    };
};

// The one application runtime of a process: its clock, frame counter, main-thread queue,
// random generator, and the live state of every subsystem (playing clips, running timers,
// loaded stores, defined classes ...). The executable (or a test fixture) creates it; runtime
// classes that the game constructs on their own, such as timers, find it through current().
// Nothing a run changes outlives its runtime: the next runtime starts from scratch.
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
    // Work running off the main thread whose outcome the main thread waits for (HTTP requests,
    // device threads).
    OutsideWork& outsideWork() { return outsideWork_; }
    // Headless, before each tick: lets outside work finish so that its outcome is delivered by
    // the coming tick; a peer silent for `patience` of real time is given up (see OutsideWork).
    void settleOutsideWork(std::chrono::milliseconds patience);

    // Milliseconds since start-up as the game's timers see them; time spent suspended is left
    // out. Any thread.
    double clockMs() const;
    // The date and time of day everything of the run reads (the sheet's order, a reminder's
    // date, dates of scores and records). Any thread. A window run follows the machine's
    // calendar; a headless run starts at kHeadlessStartDate and moves with the clock, so its
    // dates follow its frames and never when or where it runs.
    std::chrono::system_clock::time_point date() const;
    // 2024-01-01 00:00:00 UTC.
    static constexpr std::chrono::sys_seconds kHeadlessStartDate{std::chrono::seconds{1704067200}};

    // While suspended the frame loop steps nothing but the main-thread queue (so the input that
    // wakes the application arrives) and neither the frame counter nor the clock moves.
    // Main thread.
    void setSuspended(bool suspended);
    bool suspended() const { return suspended_; }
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

    // The simulated device's screen the backends draw and route input through; null when the
    // program does not run as a device.
    void setScreenOverlay(std::shared_ptr<ScreenOverlay> overlay) {
        screenOverlay_ = std::move(overlay);
    }
    ScreenOverlay* screenOverlay() const { return screenOverlay_.get(); }

    // The state of type T that a subsystem keeps for this runtime, made on first use from
    // T(Runtime&) or T(). States go with the runtime, in reverse order of their making, while
    // the main-thread queue and outside work still exist.
    template <class T>
    T& state() {
        const std::size_t slot = detail::stateSlot<T>();
        if (slot < states_.size() && states_[slot])
            return *static_cast<T*>(states_[slot].get());
        return makeState<T>(slot);
    }

    // The state of type T if this runtime has made it, else null (nothing is made).
    template <class T>
    T* stateIfMade() {
        const std::size_t slot = detail::stateSlot<T>();
        return slot < states_.size() ? static_cast<T*>(states_[slot].get()) : nullptr;
    }

  private:
    using StatePtr = std::unique_ptr<void, void (*)(void*)>;

    template <class T>
    T& makeState(std::size_t slot) {
        T* made;
        if constexpr (std::is_constructible_v<T, Runtime&>) {
            made = new T(*this);
        } else {
            made = new T();
        }
        keepState(slot, StatePtr(made, [](void* p) { delete static_cast<T*>(p); }));
        return *made;
    }
    void keepState(std::size_t slot, StatePtr state);
    double headlessClockAt(std::uint64_t frame) const;

    RuntimeOptions options_;
    MainThreadQueue mainQueue_;
    OutsideWork outsideWork_{mainQueue_, [this] { return clockMs(); }};
    std::uint64_t frameCount_ = 0;
    // Written by the main thread as a frame begins; read by device threads through date().
    std::atomic<double> headlessClockMs_{0.0};
    double startRealMs_;
    // Real time spent suspended, and when the current suspension began (window clock only).
    std::atomic<double> suspendedMs_{0.0};
    std::atomic<double> suspendedSinceMs_{0.0};
    std::atomic<bool> suspended_{false};
    std::mt19937_64 random_;
    Runtime* previous_;
    std::shared_ptr<SoundMixer> soundMixer_;
    std::shared_ptr<ScreenOverlay> screenOverlay_;
    std::vector<StatePtr> states_;
    std::vector<std::size_t> madeOrder_;
    bool closing_ = false;
};

}  // namespace rt

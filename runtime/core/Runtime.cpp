/*
 * Keeps a stack of current runtimes: each constructor makes itself current and remembers the
 * previous one, and each destructor restores it. Teardown removes the screen overlay first, then
 * every per-type state in reverse order of making. The clock is steady real time minus time spent
 * suspended in a window run, or frame count times 1/fps in a headless run; date() follows that
 * clock in headless runs. State slots are numbered process-wide by newStateSlot, so slots this
 * runtime never used stay null.
 */
#include "runtime/core/Runtime.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <stdexcept>

namespace rt {

namespace {

// The innermost live runtime; constructors push onto it and destructors pop through previous_.
Runtime* currentRuntime = nullptr;

double realMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

Runtime::Runtime(RuntimeOptions options)
    : options_(std::move(options)),
      startRealMs_(realMs()),
      random_(options_.seed),
      previous_(currentRuntime) {
    currentRuntime = this;
}

Runtime::~Runtime() {
    // Still current while the states go: destructors of what they hold may ask for it.
    closing_ = true;
    // The overlay's views may hold calls and state of this runtime: they go first.
    screenOverlay_.reset();
    // madeOrder_ holds one entry per keepState call, in the order the states were made.
    for (auto it = madeOrder_.rbegin(); it != madeOrder_.rend(); ++it)
        states_[*it].reset();
    currentRuntime = previous_;
}

void Runtime::keepState(std::size_t slot, StatePtr state) {
    if (closing_)
        throw std::logic_error("a runtime that is shutting down cannot make new state");
    // Slots below `slot` that this runtime never filled get a null pointer with a no-op deleter.
    while (states_.size() <= slot)
        states_.emplace_back(nullptr, [](void*) {});
    states_[slot] = std::move(state);
    madeOrder_.push_back(slot);
}

namespace detail {

std::size_t newStateSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

}  // namespace detail

Runtime& Runtime::current() {
    if (!currentRuntime)
        throw std::logic_error("no runtime has been created");
    return *currentRuntime;
}

bool Runtime::exists() {
    return currentRuntime != nullptr;
}

double Runtime::clockMs() const {
    if (options_.headless)
        return headlessClockMs_;
    // While suspended, time stops at the moment suspension began; suspendedMs_ grows only on
    // resume.
    const double now = suspended_ ? suspendedSinceMs_.load() : realMs();
    return now - startRealMs_ - suspendedMs_;
}

std::chrono::system_clock::time_point Runtime::date() const {
    using namespace std::chrono;
    if (!options_.headless)
        return options_.systemClock();
    return kHeadlessStartDate +
           duration_cast<system_clock::duration>(duration<double, std::milli>(clockMs()));
}

void Runtime::setSuspended(bool suspended) {
    if (suspended == suspended_)
        return;
    if (suspended) {
        suspendedSinceMs_ = realMs();
    } else {
        // E.g. suspended at 1000 ms real time and resumed at 4000: 3000 ms is added, and clockMs()
        // continues from where it stopped.
        suspendedMs_ = suspendedMs_ + (realMs() - suspendedSinceMs_);
    }
    suspended_ = suspended;
}

void Runtime::advanceFrame() {
    ++frameCount_;
    headlessClockMs_ = headlessClockAt(frameCount_);
}

double Runtime::headlessClockAt(std::uint64_t frame) const {
    // At 30 fps, frame 3 gives 100 ms.
    return static_cast<double>(frame) * 1000.0 / options_.fps;
}

void Runtime::settleOutsideWork(std::chrono::milliseconds patience) {
    // Work is settled against the next frame and its headless clock time, so its outcome lands in
    // the coming tick.
    outsideWork_.settle(frameCount_ + 1, headlessClockAt(frameCount_ + 1), patience);
}

double Runtime::random() {
    return std::uniform_real_distribution<double>(0.0, 1.0)(random_);
}

std::filesystem::path Runtime::dataDir() const {
    if (!options_.dataDir.empty())
        return options_.dataDir;
    // An empty XDG_DATA_HOME counts as unset; without HOME, the path becomes relative to the
    // working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / options_.appName;
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" /
           options_.appName;
}

}  // namespace rt

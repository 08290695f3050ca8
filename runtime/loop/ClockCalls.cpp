/*
 * Schedules calls on the runtime's clock. after() files a call in delayed_ under (due, id) and
 * stores due in dueOf_, so that cancel() can rebuild the key. everyFrame() files a call in
 * perFrame_ by id. runDue() takes the id counter at its start and runs only calls with smaller
 * ids.
 */
#include "runtime/loop/ClockCalls.h"

#include <string>
#include <vector>

#include "runtime/core/Runtime.h"
#include "runtime/core/UncaughtErrors.h"

namespace rt {

namespace {
// Clock values are sums of 1000/fps; allow for rounding when comparing with a due time.
constexpr double kEpsilonMs = 1e-6;
}  // namespace

ClockCalls& ClockCalls::of(Runtime& runtime) {
    return runtime.state<ClockCalls>();
}

ClockCalls::Id ClockCalls::after(double delayMs, std::function<void()> call) {
    const Id id = nextId_++;
    // A zero or negative delay makes the call due at the current clock, so the next runDue that
    // may run it does so.
    const double due = runtime_.clockMs() + (delayMs > 0 ? delayMs : 0);
    delayed_.emplace(std::pair{due, id}, std::move(call));
    dueOf_.emplace(id, due);
    return id;
}

ClockCalls::Id ClockCalls::everyFrame(std::function<void()> call) {
    const Id id = nextId_++;
    perFrame_.emplace(id, std::move(call));
    return id;
}

void ClockCalls::cancel(Id id) {
    if (auto it = dueOf_.find(id); it != dueOf_.end()) {
        delayed_.erase({it->second, id});
        dueOf_.erase(it);
    }
    perFrame_.erase(id);
}

bool ClockCalls::pending(Id id) const {
    return dueOf_.contains(id) || perFrame_.contains(id);
}

void ClockCalls::runDue() {
    const double now = runtime_.clockMs() + kEpsilonMs;
    // Only calls scheduled before this step may run in it.
    const Id firstNew = nextId_;
    while (!delayed_.empty()) {
        auto it = delayed_.begin();
        // Calls added during this step can sort ahead of older ones with a later due time, so they
        // are stepped over rather than ending the loop.
        while (it != delayed_.end() && it->first.second >= firstNew)
            ++it;
        if (it == delayed_.end() || it->first.first > now)
            break;
        // The call is moved out and erased before it runs, so a call that schedules, or that
        // cancels itself, does not disturb the map being walked.
        auto call = std::move(it->second);
        dueOf_.erase(it->first.second);
        delayed_.erase(it);
        runReportingErrors(call, [] { return std::string("a delayed call"); });
    }
    // The ids are collected first because a call may add or remove per-frame entries. The find
    // below skips any entry that an earlier call cancelled.
    std::vector<Id> ids;
    for (const auto& [id, call] : perFrame_) {
        if (id < firstNew)
            ids.push_back(id);
    }
    for (Id id : ids) {
        auto it = perFrame_.find(id);
        if (it == perFrame_.end())
            continue;
        // A copy: the call may cancel itself.
        auto call = it->second;
        runReportingErrors(call, [] { return std::string("a per-frame call"); });
    }
}

}  // namespace rt

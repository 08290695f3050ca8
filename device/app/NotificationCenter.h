#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace rt {
class Runtime;
}

namespace dev {

// The device's notification centre: callbacks observing notifications by name. An observer is
// any token the caller picks (usually its own address); removing it removes every callback it
// added. A post calls the callbacks observing that name in the order they were added; one added
// during a post waits for the next post, one removed during a post is not called any more.
// Main thread.
class NotificationCenter {
  public:
    using Callback = std::function<void(const std::string& name)>;

    // Of the current device; throws std::logic_error without one.
    static NotificationCenter& defaultCenter();

    explicit NotificationCenter(rt::Runtime& runtime);

    void addObserver(const void* observer, const std::string& name, Callback callback);
    // Every callback of the observer, or only those for one name.
    void removeObserver(const void* observer);
    void removeObserver(const void* observer, const std::string& name);
    void post(const std::string& name);

  private:
    struct Entry {
        std::uint64_t id;
        const void* observer;
        std::string name;
        Callback callback;
    };

    std::vector<Entry> entries_;
    std::uint64_t nextId_ = 1;
};

// The lifecycle notifications the device posts as the application leaves and comes back to the
// foreground, in the platform's order.
inline constexpr const char* kWillResignActive = "UIApplicationWillResignActiveNotification";
inline constexpr const char* kDidEnterBackground = "UIApplicationDidEnterBackgroundNotification";
inline constexpr const char* kWillEnterForeground = "UIApplicationWillEnterForegroundNotification";
inline constexpr const char* kDidBecomeActive = "UIApplicationDidBecomeActiveNotification";

}  // namespace dev

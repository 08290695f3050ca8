#pragma once

#include <memory>
#include <mutex>
#include <utility>

namespace ext::native {

// A value several threads read and write whole: each read is a copy taken under the lock, so
// nobody sees it half-written.
template <class T>
class Guarded {
  public:
    Guarded() = default;
    explicit Guarded(T value) : value_(std::move(value)) {}

    T get() const {
        std::lock_guard lock(mutex_);
        return value_;
    }
    void set(T value) {
        std::lock_guard lock(mutex_);
        value_ = std::move(value);
    }
    // Returns the value held and leaves `T{}` in its place.
    T take() {
        std::lock_guard lock(mutex_);
        return std::exchange(value_, T{});
    }

  private:
    mutable std::mutex mutex_;
    T value_{};
};

}  // namespace ext::native

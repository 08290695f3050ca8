#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>

#include "runtime/events/Event.h"

namespace rt {

// A callable with an identity, so that the same listener can later be removed by value the way
// the game's code removes its handlers. A listener bound to a member function is identified by
// the object and the member; any other callable by the copy it was made from.
class Listener {
  public:
    using Key = std::array<std::uintptr_t, 3>;

    Listener() = default;

    template <class F>
    requires std::is_invocable_v<F&, Event&> &&
        (!std::is_same_v<std::decay_t<F>, Listener>)Listener(F fn)
        : fn_(std::make_shared<std::function<void(Event&)>>(std::move(fn))) {
        key_ = {reinterpret_cast<std::uintptr_t>(fn_.get()), 0, 0};
    }

    // Binds obj->method; the event is passed down as the handler's own event type.
    template <class T, class E>
    static Listener bind(T* obj, void (T::*method)(E&)) {
        Listener l([obj, method](Event& e) { (obj->*method)(static_cast<E&>(e)); });
        static_assert(sizeof(method) <= 2 * sizeof(std::uintptr_t));
        l.key_ = {reinterpret_cast<std::uintptr_t>(obj), 0, 0};
        std::memcpy(&l.key_[1], &method, sizeof(method));
        return l;
    }

    void operator()(Event& e) const { (*fn_)(e); }
    explicit operator bool() const { return fn_ != nullptr; }
    bool operator==(const Listener& other) const { return key_ == other.key_; }
    const Key& key() const { return key_; }

  private:
    std::shared_ptr<std::function<void(Event&)>> fn_;
    Key key_{};
};

}  // namespace rt

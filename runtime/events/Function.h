#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "runtime/value/Value.h"

namespace rt {

// A script function: a callable that takes dynamic values, with an identity so that it can be
// found and removed again by value (signal listeners, status handlers). Like Listener: a function
// bound to a member is identified by the object and the member; any other callable by the
// Function it was made from (copies share the identity). A default Function is null.
//
// Callables may take the whole argument list (const std::vector<Value>&) or up to three single
// Values; a fixed-arity callable gets undefined for missing arguments and ignores extra ones.
class Function {
  public:
    using Args = std::vector<Value>;
    using Key = std::array<std::uintptr_t, 3>;

    Function() = default;
    Function(std::nullptr_t) {}

    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, Function> &&
             !std::is_same_v<std::decay_t<F>, std::nullptr_t>) Function(F fn)
        : fn_(std::make_shared<Impl>(adapt(std::move(fn)))) {
        key_ = {reinterpret_cast<std::uintptr_t>(fn_.get()), 0, 0};
    }

    // Binds obj->method; the method takes the same argument shapes as a callable does.
    template <class T, class M>
    requires std::is_member_function_pointer_v<M>
    static Function bind(T* obj, M method) {
        Function f([obj, method](auto&&... args) -> decltype((obj->*method)(
                                                     std::forward<decltype(args)>(args)...)) {
            return (obj->*method)(std::forward<decltype(args)>(args)...);
        });
        static_assert(sizeof(method) <= 2 * sizeof(std::uintptr_t));
        f.key_ = {reinterpret_cast<std::uintptr_t>(obj), 0, 0};
        std::memcpy(&f.key_[1], &method, sizeof(method));
        return f;
    }

    // Calls the function; throws std::bad_function_call on a null Function.
    void operator()(const Args& args) const {
        if (!fn_)
            throw std::bad_function_call();
        (*fn_)(args);
    }
    template <class... A>
    void call(A&&... args) const {
        (*this)(Args{Value(std::forward<A>(args))...});
    }

    explicit operator bool() const { return fn_ != nullptr; }
    bool operator==(const Function& other) const { return key_ == other.key_; }
    bool operator==(std::nullptr_t) const { return !fn_; }
    const Key& key() const { return key_; }

    // The text form of a function in messages.
    std::string toString() const { return fn_ ? "function Function() {}" : "null"; }

  private:
    using Impl = std::function<void(const Args&)>;

    static Value arg(const Args& args, std::size_t i) {
        return i < args.size() ? args[i] : Value();
    }

    template <class F>
    static Impl adapt(F fn) {
        if constexpr (std::is_invocable_v<F&, const Args&>) {
            return [fn = std::move(fn)](const Args& a) mutable { fn(a); };
        } else if constexpr (std::is_invocable_v<F&>) {
            return [fn = std::move(fn)](const Args&) mutable { fn(); };
        } else if constexpr (std::is_invocable_v<F&, Value>) {
            return [fn = std::move(fn)](const Args& a) mutable { fn(arg(a, 0)); };
        } else if constexpr (std::is_invocable_v<F&, Value, Value>) {
            return [fn = std::move(fn)](const Args& a) mutable { fn(arg(a, 0), arg(a, 1)); };
        } else {
            static_assert(std::is_invocable_v<F&, Value, Value, Value>,
                          "a Function takes (const std::vector<Value>&) or up to three Values");
            return [fn = std::move(fn)](const Args& a) mutable {
                fn(arg(a, 0), arg(a, 1), arg(a, 2));
            };
        }
    }

    std::shared_ptr<Impl> fn_;
    Key key_{};
};

}  // namespace rt

#pragma once

#include "extension/signals/ISignal.h"
#include "extension/signals/OnceSignal.h"

namespace ext {

// A signal whose listeners stay registered until removed (or hear it once, with addOnce).
class Signal : public OnceSignal, public ISignal {
  public:
    Signal() = default;
    explicit Signal(std::vector<ValueClass> valueClasses) : OnceSignal(std::move(valueClasses)) {}

    std::shared_ptr<ISlot> add(const rt::Function& listener) override {
        return registerListener(listener, false);
    }
};

}  // namespace ext

/*
 * Declares the interface of a signal whose listeners register for one dispatch. Callers set the
 * value classes each dispatch must carry, register listeners with addOnce to receive a slot, and
 * dispatch a value list to every registered listener.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "extension/signals/ISlot.h"
#include "extension/signals/ValueClass.h"
#include "runtime/events/Function.h"
#include "runtime/value/Value.h"

namespace ext {

// A signal that accepts one-shot registrations.
class IOnceSignal {
  public:
    virtual ~IOnceSignal() = default;

    virtual const std::vector<ValueClass>& valueClasses() const = 0;
    virtual void setValueClasses(const std::vector<ValueClass>& value) = 0;
    virtual std::uint32_t numListeners() const = 0;
    virtual std::shared_ptr<ISlot> addOnce(const rt::Function& listener) = 0;
    virtual std::shared_ptr<ISlot> remove(const rt::Function& listener) = 0;
    virtual void removeAll() = 0;
    virtual void dispatch(const std::vector<rt::Value>& valueObjects) = 0;
};

}  // namespace ext

#pragma once

#include "runtime/events/Function.h"
#include "runtime/value/Value.h"

namespace ext {

// One listener registration on a signal.
class ISlot {
  public:
    virtual ~ISlot() = default;

    virtual void execute0() = 0;
    virtual void execute1(const rt::Value& value) = 0;
    virtual void execute(const std::vector<rt::Value>& valueObjects) = 0;
    virtual const rt::Function& listener() const = 0;
    virtual void setListener(const rt::Function& value) = 0;
    virtual bool once() const = 0;
    virtual int priority() const = 0;
    virtual std::string toString() const = 0;
    virtual bool enabled() const = 0;
    virtual void setEnabled(bool value) = 0;
    // Extra values appended after the dispatched ones: an Array, or null for none.
    virtual const rt::Value& params() const = 0;
    virtual void setParams(const rt::Value& value) = 0;
    virtual void remove() = 0;
};

}  // namespace ext

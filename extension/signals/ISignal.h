#pragma once

#include "extension/signals/IOnceSignal.h"

namespace ext {

// A signal that also accepts lasting registrations.
class ISignal : public virtual IOnceSignal {
  public:
    virtual std::shared_ptr<ISlot> add(const rt::Function& listener) = 0;
};

}  // namespace ext

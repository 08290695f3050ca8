#pragma once

#include "extension/signals/IOnceSignal.h"
#include "extension/signals/ISlot.h"

namespace ext {

// One registration of one listener on one signal. The signal must outlive its registrations'
// remove() calls; a removed registration keeps its fields.
class Slot : public ISlot {
  public:
    // Throws ArgumentError "Given listener is null." for a null listener, and Error "Internal
    // signal reference has not been set yet." for a null signal.
    Slot(const rt::Function& listener, IOnceSignal* signal, bool once = false, int priority = 0);

    void execute0() override;
    void execute1(const rt::Value& value) override;
    void execute(const std::vector<rt::Value>& valueObjects) override;
    const rt::Function& listener() const override { return listener_; }
    void setListener(const rt::Function& value) override;
    bool once() const override { return once_; }
    int priority() const override { return priority_; }
    std::string toString() const override;
    bool enabled() const override { return enabled_; }
    void setEnabled(bool value) override { enabled_ = value; }
    const rt::Value& params() const override { return params_; }
    void setParams(const rt::Value& value) override { params_ = value; }
    void remove() override;

  protected:
    void verifyListener(const rt::Function& listener) const;

  private:
    IOnceSignal* signal_;
    bool enabled_;
    rt::Function listener_;
    bool once_;
    int priority_;
    rt::Value params_ = rt::Value::null();
};

}  // namespace ext

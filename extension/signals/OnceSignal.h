#pragma once

#include <utility>

#include "extension/signals/IOnceSignal.h"
#include "extension/signals/SlotList.h"

namespace ext {

// A signal carrying values of fixed classes to listeners that hear it once. Listeners run in the
// reverse order of their registration (the newest first). Not copyable: registrations point back
// to their signal.
class OnceSignal : public virtual IOnceSignal {
  public:
    // The classes of the values every dispatch must carry, in order.
    OnceSignal() : OnceSignal(std::vector<ValueClass>{}) {}
    explicit OnceSignal(std::vector<ValueClass> valueClasses);
    OnceSignal(const OnceSignal&) = delete;
    OnceSignal& operator=(const OnceSignal&) = delete;

    const std::vector<ValueClass>& valueClasses() const override { return valueClasses_; }
    // Stores a copy, then checks it from the last entry down; the first entry that is not a
    // class throws ArgumentError (the copy stays stored).
    void setValueClasses(const std::vector<ValueClass>& value) override;
    std::uint32_t numListeners() const override { return slots_->length(); }
    std::shared_ptr<ISlot> addOnce(const rt::Function& listener) override;
    std::shared_ptr<ISlot> remove(const rt::Function& listener) override;
    void removeAll() override { slots_ = SlotList::NIL(); }
    // Checks the values against the value classes (at least one value per class; null passes
    // any class), then calls every listener registered when the dispatch starts.
    void dispatch(const std::vector<rt::Value>& valueObjects) override;
    template <class... A>
    void dispatchValues(A&&... values) {
        dispatch(std::vector<rt::Value>{rt::Value(std::forward<A>(values))...});
    }

  protected:
    std::shared_ptr<ISlot> registerListener(const rt::Function& listener, bool once = false);
    bool registrationPossible(const rt::Function& listener, bool once) const;

    std::vector<ValueClass> valueClasses_;
    SlotList::Ptr slots_;
};

}  // namespace ext

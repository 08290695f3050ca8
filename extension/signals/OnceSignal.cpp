/*
 * Keeps a signal's registrations in an immutable SlotList held in slots_, and replaces the whole
 * list on each add or remove. registerListener prepends a new Slot once registrationPossible has
 * ruled out a duplicate, and remove drops the first slot holding the listener. dispatch checks the
 * values against valueClasses_, then runs each slot of the list held when it started. One-shot
 * slots call back into remove as they run.
 */
#include "extension/signals/OnceSignal.h"

#include "extension/signals/Slot.h"
#include "runtime/core/Errors.h"

namespace ext {

// slots_ starts as NIL so that numListeners, find and prepend work before any registration.
OnceSignal::OnceSignal(std::vector<ValueClass> valueClasses) : slots_(SlotList::NIL()) {
    setValueClasses(valueClasses);
}

void OnceSignal::setValueClasses(const std::vector<ValueClass>& value) {
    valueClasses_ = value;
    // The unsigned index counts down with i-- > 0, so an empty list runs no pass and the last
    // entry is checked first; with entries [String, a non-class], index 1 throws.
    for (std::size_t i = valueClasses_.size(); i-- > 0;) {
        const ValueClass& entry = valueClasses_[i];
        if (!entry.isClass()) {
            throw rt::ArgumentError("Invalid valueClasses argument: item at index " +
                                    std::to_string(i) + " should be a Class but was:<" +
                                    entry.toString() + ">." + entry.entryClassName());
        }
    }
}

std::shared_ptr<ISlot> OnceSignal::addOnce(const rt::Function& listener) {
    return registerListener(listener, true);
}

std::shared_ptr<ISlot> OnceSignal::remove(const rt::Function& listener) {
    // Finding first lets remove return the slot it drops, or null for a listener that was never
    // registered, without rebuilding the list.
    auto slot = slots_->find(listener);
    if (!slot)
        return nullptr;
    slots_ = slots_->filterNot(listener);
    return slot;
}

void OnceSignal::dispatch(const std::vector<rt::Value>& valueObjects) {
    std::size_t numValueClasses = valueClasses_.size();
    std::size_t numValueObjects = valueObjects.size();
    // Values beyond the classes are allowed and reach listeners unchecked; with two classes, three
    // values pass and one value throws.
    if (numValueObjects < numValueClasses) {
        throw rt::ArgumentError("Incorrect number of arguments. Expected at least " +
                                std::to_string(numValueClasses) + " but received " +
                                std::to_string(numValueObjects) + ".");
    }
    for (std::size_t i = 0; i < numValueClasses; ++i) {
        const rt::Value& value = valueObjects[i];
        if (value.isNullish() || valueClasses_[i].isInstance(value))
            continue;
        throw rt::ArgumentError("Value object <" + value.toString() + "> is not an instance of <" +
                                valueClasses_[i].toString() + ">.");
    }
    // The list taken now is the one walked, whatever listeners do to the signal meanwhile.
    SlotList::Ptr list = slots_;
    for (const SlotList* p = list.get(); p->nonEmpty(); p = p->tail().get()) {
        p->head()->execute(valueObjects);
    }
}

std::shared_ptr<ISlot> OnceSignal::registerListener(const rt::Function& listener, bool once) {
    // A repeat registration of the same kind returns the existing slot instead of adding a second,
    // so a listener runs at most once per dispatch.
    if (!registrationPossible(listener, once))
        return slots_->find(listener);
    auto slot = std::make_shared<Slot>(listener, this, once, 0);
    slots_ = slots_->prepend(slot);
    return slot;
}

bool OnceSignal::registrationPossible(const rt::Function& listener, bool once) const {
    if (!slots_->nonEmpty())
        return true;
    auto existing = slots_->find(listener);
    if (!existing)
        return true;
    // The same once flag means a plain duplicate; a different flag, as in addOnce then add, throws
    // rather than changing the existing slot.
    if (existing->once() == once)
        return false;
    throw rt::IllegalOperationError(
        "You cannot addOnce() then add() the same listener without removing the relationship "
        "first.");
}

}  // namespace ext

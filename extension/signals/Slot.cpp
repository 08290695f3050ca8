/*
 * Wraps one listener registered on a signal, holding a raw pointer back to that signal so the slot
 * can remove itself. execute skips disabled slots, removes one-shot slots from the signal first,
 * then runs the listener with the dispatched values followed by any params_ array entries.
 */
#include "extension/signals/Slot.h"

#include "runtime/core/Errors.h"

namespace ext {

Slot::Slot(const rt::Function& listener, IOnceSignal* signal, bool once, int priority)
    : signal_(signal), enabled_(true), listener_(listener), once_(once), priority_(priority) {
    verifyListener(listener);
}

void Slot::verifyListener(const rt::Function& listener) const {
    if (!listener)
        throw rt::ArgumentError("Given listener is null.");
    if (!signal_)
        throw rt::Error("Internal signal reference has not been set yet.");
}

void Slot::setListener(const rt::Function& value) {
    // This check gives a more specific message before verifyListener repeats it.
    if (!value) {
        throw rt::ArgumentError(
            "Given listener is null.\nDid you want to set enabled to false instead?");
    }
    verifyListener(value);
    listener_ = value;
}

void Slot::execute0() {
    execute({});
}

void Slot::execute1(const rt::Value& value) {
    execute({value});
}

void Slot::execute(const std::vector<rt::Value>& valueObjects) {
    if (!enabled_)
        return;
    // A one-shot registration is gone before its listener runs, even if the listener throws.
    if (once_)
        remove();
    // A copy, so that the listener may replace itself while it runs.
    rt::Function listener = listener_;
    // With dispatched [a] and params [b, c], the listener gets [a, b, c]; null or an empty array
    // passes the values unchanged.
    if (params_.isArray() && params_.length() > 0) {
        std::vector<rt::Value> joined = valueObjects;
        const auto& extra = params_.elements();
        joined.insert(joined.end(), extra.begin(), extra.end());
        listener(joined);
        return;
    }
    listener(valueObjects);
}

void Slot::remove() {
    // Removes by listener, so this drops whichever slot on the signal holds the current listener.
    signal_->remove(listener_);
}

std::string Slot::toString() const {
    return "[Slot listener: " + listener_.toString() + ", once: " + (once_ ? "true" : "false") +
           ", priority: " + std::to_string(priority_) +
           ", enabled: " + (enabled_ ? "true" : "false") + "]";
}

}  // namespace ext

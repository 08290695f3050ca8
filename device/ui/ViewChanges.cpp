/*
 * Keeps the screen's redraw flag as ChangeFlag state of the current runtime; without a runtime,
 * marking and clearing do nothing and pending is false.
 */
#include "device/ui/ViewChanges.h"

#include "runtime/core/Runtime.h"

namespace dev {

namespace {

struct ChangeFlag {
    // A new flag starts true, so a runtime's first draw is never skipped.
    bool changed = true;
};

}  // namespace

void ViewChanges::mark() {
    if (rt::Runtime::exists())
        rt::Runtime::current().state<ChangeFlag>().changed = true;
}

bool ViewChanges::pending() {
    return rt::Runtime::exists() && rt::Runtime::current().state<ChangeFlag>().changed;
}

void ViewChanges::clear() {
    if (rt::Runtime::exists())
        rt::Runtime::current().state<ChangeFlag>().changed = false;
}

}  // namespace dev

#pragma once

#include <cstddef>

#include "runtime/extension/NativeExtension.h"
#include "runtime/value/Value.h"

namespace rt {

// The object handles of the native calls running on this thread. A handle is a slot of a
// per-thread arena: it names a copy of a value (shared objects stay shared) and lives until the
// native call that made it returns. Outside a native call there are no valid handles.
class ObjectHandles {
  public:
    // One native call: handles made while it is open are released when it closes.
    class Frame {
      public:
        Frame();
        ~Frame();
        Frame(const Frame&) = delete;
        Frame& operator=(const Frame&) = delete;

      private:
        std::size_t start_;
    };

    // True inside a native call on this thread.
    static bool active();
    // A handle for the value; NULL for null and undefined.
    static FREObject make(Value value);
    // The value a handle names: FRE_OK with null for a NULL handle (the runtime's null),
    // FRE_WRONG_THREAD outside a native call, FRE_INVALID_OBJECT for a handle of no live value.
    static FREResult lookup(FREObject handle, Value*& value);
};

}  // namespace rt

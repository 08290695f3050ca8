#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/events/EventDispatcher.h"
#include "runtime/extension/NativeExtension.h"
#include "runtime/value/Value.h"

namespace rt {

class MainThreadQueue;

// The script side of one context of a native extension. It is made for a linked extension
// found by its identifier, calls the extension's native functions by name with dynamic values,
// and dispatches the extension's status reports as StatusEvent::STATUS events on the main
// thread. Make and use it on the main thread, with a Runtime alive; a context still open when
// its runtime ends is disposed then.
class ExtensionContext : public EventDispatcher {
  public:
    // Runs the extension's initializer the first time the current runtime makes one of its
    // contexts, then the context initializer. Null when no linked extension has the identifier.
    static std::shared_ptr<ExtensionContext> createExtensionContext(
        const std::string& extensionID, const std::optional<std::string>& contextType);

    ~ExtensionContext() override;

    // Calls the named native function with the arguments converted to object handles and
    // converts its result back (no result gives null). Throws ArgumentError for a name that is
    // not in the function table and IllegalOperationError once the context is disposed.
    Value call(const std::string& functionName, const std::vector<Value>& args = {});

    // Runs the context finalizer; later calls fail and later status reports are refused.
    void dispose();
    bool disposed() const { return disposed_; }

    // From now on, for the current runtime only, a context asked for `identifier` is made from
    // the extension registered as `replacement` (tests put a recording extension in the place of
    // the real one this way, with both linked into one program).
    static void substitute(const std::string& identifier, const std::string& replacement);

    // The data the extension's initializer handed back in the current runtime, running the
    // initializer first if no context has done so; null when no linked extension has the
    // identifier. The extension's finalizer gets it back when the runtime ends.
    static void* extensionData(const std::string& identifier);

    // Delivers a status report to the context of the handle on the main thread (any thread).
    static FREResult queueStatusEvent(FREContext handle, std::string code, std::string level);

    struct Token {};
    ExtensionContext(Token, FREContextFinalizer finalizer, MainThreadQueue* queue);

  private:
    std::uintptr_t id_ = 0;
    FREContextFinalizer finalizer_;
    MainThreadQueue* queue_;
    std::map<std::string, FRENamedFunction> functions_;
    bool disposed_ = false;
};

}  // namespace rt

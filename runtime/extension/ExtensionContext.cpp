#include "runtime/extension/ExtensionContext.h"

#include <mutex>
#include <vector>

#include "runtime/core/Errors.h"
#include "runtime/core/MainThreadQueue.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/DispatchReportingErrors.h"
#include "runtime/events/StatusEvent.h"
#include "runtime/extension/ObjectHandles.h"

namespace rt {

namespace {

// A linked extension, as its native library registered it.
struct Extension {
    FREInitializer initializer = nullptr;
    FREFinalizer finalizer = nullptr;
    bool initialized = false;
    void* data = nullptr;
    FREContextInitializer contextInitializer = nullptr;
    FREContextFinalizer contextFinalizer = nullptr;
};

std::map<std::string, Extension>& extensions() {
    static std::map<std::string, Extension> linked;
    return linked;
}

std::mutex& extensionsMutex() {
    static std::mutex m;
    return m;
}

// Live contexts by handle, for status reports that may come from any thread.
struct LiveContext {
    std::weak_ptr<ExtensionContext> context;
    MainThreadQueue* queue;
};

struct LiveContexts {
    std::mutex mutex;
    std::map<std::uintptr_t, LiveContext> byId;
    std::uintptr_t nextId = 1;
};

// Never destroyed: a context held by a static (the facade's) may be disposed while the program
// exits, after every static made later than it, this registry included, would have gone.
LiveContexts& liveContexts() {
    static LiveContexts* live = new LiveContexts;
    return *live;
}

// Disposes the contexts a runtime still has open when it ends (the finalizers run), so that no
// status report from a native thread reaches the runtime's queue after it is gone.
struct RuntimeContexts {
    explicit RuntimeContexts(Runtime& runtime) : queue(&runtime.mainQueue()) {}
    ~RuntimeContexts() {
        std::vector<std::shared_ptr<ExtensionContext>> open;
        {
            auto& live = liveContexts();
            std::lock_guard lock(live.mutex);
            for (const auto& [id, entry] : live.byId) {
                if (entry.queue != queue)
                    continue;
                if (auto context = entry.context.lock())
                    open.push_back(std::move(context));
            }
        }
        for (const auto& context : open)
            context->dispose();
    }
    MainThreadQueue* queue;
};

// The identifiers a runtime opens in the place of others (ExtensionContext::substitute).
struct Substitutions {
    std::map<std::string, std::string> byIdentifier;
};

const std::string& substituted(const std::string& identifier) {
    if (!Runtime::exists())
        return identifier;
    const auto& byIdentifier = Runtime::current().state<Substitutions>().byIdentifier;
    auto it = byIdentifier.find(identifier);
    return it == byIdentifier.end() ? identifier : it->second;
}

}  // namespace

}  // namespace rt

extern "C" FREResult FRERegisterExtension(const char* identifier, FREInitializer initializer,
                                          FREFinalizer finalizer) {
    if (!identifier || !initializer)
        return FRE_INVALID_ARGUMENT;
    std::lock_guard lock(rt::extensionsMutex());
    auto [it, added] = rt::extensions().try_emplace(identifier);
    if (!added)
        return FRE_ILLEGAL_STATE;
    it->second.initializer = initializer;
    it->second.finalizer = finalizer;
    return FRE_OK;
}

extern "C" FREResult FREDispatchStatusEventAsync(FREContext ctx, const uint8_t* code,
                                                 const uint8_t* level) {
    if (!code || !level)
        return FRE_INVALID_ARGUMENT;
    return rt::ExtensionContext::queueStatusEvent(ctx, reinterpret_cast<const char*>(code),
                                                  reinterpret_cast<const char*>(level));
}

namespace rt {

ExtensionContext::ExtensionContext(Token, FREContextFinalizer finalizer, MainThreadQueue* queue)
    : finalizer_(finalizer), queue_(queue) {}

std::shared_ptr<ExtensionContext> ExtensionContext::createExtensionContext(
    const std::string& extensionID, const std::optional<std::string>& contextType) {
    Extension* extension = nullptr;
    {
        std::lock_guard lock(extensionsMutex());
        auto it = extensions().find(substituted(extensionID));
        if (it == extensions().end())
            return nullptr;
        extension = &it->second;
    }
    ObjectHandles::Frame frame;
    if (!extension->initialized) {
        extension->initialized = true;
        extension->initializer(&extension->data, &extension->contextInitializer,
                               &extension->contextFinalizer);
    }
    if (!extension->contextInitializer)
        return nullptr;

    Runtime& runtime = Runtime::current();
    runtime.state<RuntimeContexts>();
    auto context = std::make_shared<ExtensionContext>(Token{}, extension->contextFinalizer,
                                                      &runtime.mainQueue());
    {
        auto& live = liveContexts();
        std::lock_guard lock(live.mutex);
        context->id_ = live.nextId++;
        live.byId[context->id_] = LiveContext{context, context->queue_};
    }
    uint32_t count = 0;
    const FRENamedFunction* table = nullptr;
    extension->contextInitializer(
        extension->data,
        contextType ? reinterpret_cast<const uint8_t*>(contextType->c_str()) : nullptr,
        reinterpret_cast<FREContext>(context->id_), &count, &table);
    for (uint32_t i = 0; table && i < count; ++i) {
        if (!table[i].name || !table[i].function)
            continue;
        context->functions_[reinterpret_cast<const char*>(table[i].name)] = table[i];
    }
    return context;
}

ExtensionContext::~ExtensionContext() {
    dispose();
}

Value ExtensionContext::call(const std::string& functionName, const std::vector<Value>& args) {
    if (disposed_) {
        throw IllegalOperationError("The extension context has already been disposed.", 3501);
    }
    auto it = functions_.find(functionName);
    if (it == functions_.end()) {
        throw ArgumentError(
            "The extension context does not have a method with the name " + functionName + ".",
            3500);
    }
    // Keeps this context alive while its native function runs, whatever the function does.
    auto self = weak_from_this().lock();
    ObjectHandles::Frame frame;
    std::vector<FREObject> argv;
    argv.reserve(args.size());
    for (const Value& arg : args)
        argv.push_back(ObjectHandles::make(arg));
    FREObject result =
        it->second.function(reinterpret_cast<FREContext>(id_), it->second.functionData,
                            static_cast<uint32_t>(argv.size()), argv.data());
    Value* value = nullptr;
    if (ObjectHandles::lookup(result, value) != FRE_OK || !value)
        return Value::null();
    return *value;
}

void ExtensionContext::dispose() {
    if (disposed_)
        return;
    disposed_ = true;
    {
        auto& live = liveContexts();
        std::lock_guard lock(live.mutex);
        live.byId.erase(id_);
    }
    functions_.clear();
    if (finalizer_) {
        ObjectHandles::Frame frame;
        finalizer_(reinterpret_cast<FREContext>(id_));
    }
}

void ExtensionContext::substitute(const std::string& identifier, const std::string& replacement) {
    Runtime::current().state<Substitutions>().byIdentifier[identifier] = replacement;
}

void ExtensionContext::finalizeExtensions() {
    std::lock_guard lock(extensionsMutex());
    for (auto& [id, extension] : extensions()) {
        if (!extension.initialized)
            continue;
        extension.initialized = false;
        if (extension.finalizer)
            extension.finalizer(extension.data);
        extension.data = nullptr;
    }
}

FREResult ExtensionContext::queueStatusEvent(FREContext handle, std::string code,
                                             std::string level) {
    auto& live = liveContexts();
    std::lock_guard lock(live.mutex);
    auto it = live.byId.find(reinterpret_cast<std::uintptr_t>(handle));
    if (it == live.byId.end())
        return FRE_INVALID_ARGUMENT;
    // Posted under the lock, so reports of all threads keep the order in which they were sent.
    it->second.queue->post(
        [weak = it->second.context, code = std::move(code), level = std::move(level)] {
            auto context = weak.lock();
            if (!context || context->disposed_)
                return;
            StatusEvent event(StatusEvent::STATUS, false, false, code, level);
            dispatchReportingErrors(*context, event);
        });
    return FRE_OK;
}

}  // namespace rt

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

// A linked extension, as its native library registered it. Filled by the libraries' static
// initializers before main runs; read-only after that.
struct Registration {
    FREInitializer initializer = nullptr;
    FREFinalizer finalizer = nullptr;
};

std::map<std::string, Registration>& registrations() {
    static std::map<std::string, Registration> linked;
    return linked;
}

std::mutex& registrationsMutex() {
    static std::mutex m;
    return m;
}

// Live contexts by handle, for status reports that may come from any thread.
struct LiveContext {
    std::weak_ptr<ExtensionContext> context;
    MainThreadQueue* queue;
    // What the native side keeps with the context (FRESetContextNativeData).
    void* nativeData = nullptr;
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

// What one runtime made of the linked extensions: each initializer runs once per runtime, and
// its data lives until the runtime ends. Then the contexts it still has open are disposed (their
// finalizers run), so that no status report from a native thread reaches the runtime's queue
// after it is gone, and then each extension's finalizer gets its data back.
struct RuntimeExtensions {
    struct Initialized {
        FREFinalizer finalizer = nullptr;
        void* data = nullptr;
        FREContextInitializer contextInitializer = nullptr;
        FREContextFinalizer contextFinalizer = nullptr;
    };

    explicit RuntimeExtensions(Runtime& runtime) : queue(&runtime.mainQueue()) {}
    ~RuntimeExtensions() {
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
        for (auto& [identifier, extension] : initialized) {
            if (extension.finalizer) {
                ObjectHandles::Frame frame;
                extension.finalizer(extension.data);
            }
        }
    }

    // The extension's initialization in this runtime, made on first use; null when no linked
    // extension has the identifier.
    Initialized* of(const std::string& identifier) {
        if (auto it = initialized.find(identifier); it != initialized.end())
            return &it->second;
        Registration registration;
        {
            std::lock_guard lock(registrationsMutex());
            auto it = registrations().find(identifier);
            if (it == registrations().end())
                return nullptr;
            registration = it->second;
        }
        Initialized& made = initialized[identifier];
        made.finalizer = registration.finalizer;
        ObjectHandles::Frame frame;
        registration.initializer(&made.data, &made.contextInitializer, &made.contextFinalizer);
        return &made;
    }

    MainThreadQueue* queue;
    std::map<std::string, Initialized> initialized;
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
    std::lock_guard lock(rt::registrationsMutex());
    auto [it, added] = rt::registrations().try_emplace(identifier);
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

extern "C" FREResult FRESetContextNativeData(FREContext ctx, void* nativeData) {
    auto& live = rt::liveContexts();
    std::lock_guard lock(live.mutex);
    auto it = live.byId.find(reinterpret_cast<std::uintptr_t>(ctx));
    if (it == live.byId.end())
        return FRE_INVALID_ARGUMENT;
    it->second.nativeData = nativeData;
    return FRE_OK;
}

extern "C" FREResult FREGetContextNativeData(FREContext ctx, void** nativeData) {
    if (!nativeData)
        return FRE_INVALID_ARGUMENT;
    auto& live = rt::liveContexts();
    std::lock_guard lock(live.mutex);
    auto it = live.byId.find(reinterpret_cast<std::uintptr_t>(ctx));
    if (it == live.byId.end())
        return FRE_INVALID_ARGUMENT;
    *nativeData = it->second.nativeData;
    return FRE_OK;
}

namespace rt {

ExtensionContext::ExtensionContext(Token, FREContextFinalizer finalizer, MainThreadQueue* queue)
    : finalizer_(finalizer), queue_(queue) {}

std::shared_ptr<ExtensionContext> ExtensionContext::createExtensionContext(
    const std::string& extensionID, const std::optional<std::string>& contextType) {
    Runtime& runtime = Runtime::current();
    auto* extension = runtime.state<RuntimeExtensions>().of(substituted(extensionID));
    if (!extension || !extension->contextInitializer)
        return nullptr;

    ObjectHandles::Frame frame;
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
    functions_.clear();
    // The context stays known to the interface while its finalizer runs (for its native data);
    // status reports sent meanwhile are dropped, as the context is disposed when they arrive.
    if (finalizer_) {
        ObjectHandles::Frame frame;
        finalizer_(reinterpret_cast<FREContext>(id_));
    }
    auto& live = liveContexts();
    std::lock_guard lock(live.mutex);
    live.byId.erase(id_);
}

void ExtensionContext::substitute(const std::string& identifier, const std::string& replacement) {
    Runtime::current().state<Substitutions>().byIdentifier[identifier] = replacement;
}

void* ExtensionContext::extensionData(const std::string& identifier) {
    auto* extension = Runtime::current().state<RuntimeExtensions>().of(substituted(identifier));
    return extension ? extension->data : nullptr;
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

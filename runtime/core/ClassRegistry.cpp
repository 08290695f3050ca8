/*
 * Maps exact class names to ClassInfo records. define() resolves the base through get(), so a base
 * must be defined before its subclasses; find() and get() read the same map.
 */
#include "runtime/core/ClassRegistry.h"

namespace rt {

const ClassInfo& ClassRegistry::define(const std::string& name, const std::string& baseName,
                                       ClassInfo::Factory factory) {
    const ClassInfo* base = baseName.empty() ? nullptr : &get(baseName);
    auto info = std::make_unique<ClassInfo>(name, base, std::move(factory));
    auto& slot = classes_[name];
    // A redefinition parks the old record in replaced_ instead of freeing it, so objects and base
    // pointers still aimed at it stay valid.
    if (slot)
        replaced_.push_back(std::move(slot));
    slot = std::move(info);
    return *slot;
}

const ClassInfo* ClassRegistry::find(const std::string& name) const {
    auto it = classes_.find(name);
    return it == classes_.end() ? nullptr : it->second.get();
}

const ClassInfo& ClassRegistry::get(const std::string& name) const {
    if (const ClassInfo* info = find(name))
        return *info;
    throw ReferenceError("Error #1065: Variable " + name + " is not defined.", 1065);
}

bool ClassRegistry::initializeOnce(const std::string& className,
                                   const std::function<void()>& initializer) {
    if (!initialized_.insert(className).second)
        return false;
    initializer();
    return true;
}

}  // namespace rt

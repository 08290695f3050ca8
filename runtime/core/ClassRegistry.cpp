#include "runtime/core/ClassRegistry.h"

#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/SimpleButton.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/TextField.h"

namespace rt {

ClassRegistry& ClassRegistry::global() {
    static ClassRegistry registry;
    return registry;
}

ClassRegistry::ClassRegistry() {
    define(OBJECT, "");
    define(EVENT_DISPATCHER, OBJECT);
    define(DISPLAY_OBJECT, EVENT_DISPATCHER);
    define(INTERACTIVE_OBJECT, DISPLAY_OBJECT);
    define(DISPLAY_OBJECT_CONTAINER, INTERACTIVE_OBJECT);
    define<Sprite>(SPRITE, DISPLAY_OBJECT_CONTAINER);
    define<MovieClip>(MOVIE_CLIP, SPRITE);
    define<Shape>(SHAPE, DISPLAY_OBJECT);
    define<Bitmap>(BITMAP, DISPLAY_OBJECT);
    define<SimpleButton>(SIMPLE_BUTTON, INTERACTIVE_OBJECT);
    define<TextField>(TEXT_FIELD, INTERACTIVE_OBJECT);
    define(BITMAP_DATA, OBJECT, [](const ClassArgs& a) -> std::shared_ptr<Object> {
        if (a.size() < 2)
            throw ArgumentError(
                "Error #1063: Argument count mismatch on flash.display::BitmapData(). Expected 2, "
                "got " +
                    std::to_string(a.size()) + ".",
                1063);
        return std::make_shared<BitmapData>(
            static_cast<int>(a[0]), static_cast<int>(a[1]), a.size() < 3 || a[2] != 0,
            a.size() < 4 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(a[3]));
    });
}

const ClassInfo& ClassRegistry::define(const std::string& name, const std::string& baseName,
                                       ClassInfo::Factory factory) {
    const ClassInfo* base = baseName.empty() ? nullptr : &get(baseName);
    auto info = std::make_unique<ClassInfo>(name, base, std::move(factory));
    auto& slot = classes_[name];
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

const ClassInfo& getDefinitionByName(const std::string& name) {
    return ClassRegistry::global().get(name);
}

}  // namespace rt

/*
 * Describes the runtime's built-in class hierarchy and keeps one ClassRegistry per runtime. The
 * registry lives in the current runtime's state, and its constructor fills it through
 * defineRuntimeClasses, so lookups by name see the built-ins.
 */
#include "runtime/display/RuntimeClasses.h"

#include "runtime/core/Runtime.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/SimpleButton.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/TextField.h"

namespace rt {

namespace {

// A runtime's registry: what its run has defined and which class initializers have run.
struct RuntimeClassRegistry {
    RuntimeClassRegistry() { defineRuntimeClasses(registry); }
    ClassRegistry registry;
};

}  // namespace

void defineRuntimeClasses(ClassRegistry& r) {
    // Each class is defined after the parent it names; OBJECT names the empty string as its
    // parent.
    r.define(ClassRegistry::OBJECT, "");
    r.define(ClassRegistry::EVENT_DISPATCHER, ClassRegistry::OBJECT);
    r.define(ClassRegistry::DISPLAY_OBJECT, ClassRegistry::EVENT_DISPATCHER);
    r.define(ClassRegistry::INTERACTIVE_OBJECT, ClassRegistry::DISPLAY_OBJECT);
    r.define(ClassRegistry::DISPLAY_OBJECT_CONTAINER, ClassRegistry::INTERACTIVE_OBJECT);
    r.define<Sprite>(ClassRegistry::SPRITE, ClassRegistry::DISPLAY_OBJECT_CONTAINER);
    r.define<MovieClip>(ClassRegistry::MOVIE_CLIP, ClassRegistry::SPRITE);
    r.define<Shape>(ClassRegistry::SHAPE, ClassRegistry::DISPLAY_OBJECT);
    r.define<Bitmap>(ClassRegistry::BITMAP, ClassRegistry::DISPLAY_OBJECT);
    r.define<SimpleButton>(ClassRegistry::SIMPLE_BUTTON, ClassRegistry::INTERACTIVE_OBJECT);
    r.define<TextField>(ClassRegistry::TEXT_FIELD, ClassRegistry::INTERACTIVE_OBJECT);
    r.define(ClassRegistry::BITMAP_DATA, ClassRegistry::OBJECT,
             [](const ClassArgs& a) -> std::shared_ptr<Object> {
                 // Fewer than two arguments throws ArgumentError 1063 naming the count given.
                 if (a.size() < 2)
                     throw ArgumentError(
                         "Error #1063: Argument count mismatch on flash.display::BitmapData(). "
                         "Expected 2, got " +
                             std::to_string(a.size()) + ".",
                         1063);
                 // The first two arguments are cast to int. A missing third counts as true, and so
                 // does any non-zero one; a missing fourth becomes 0xFFFFFFFF. So (16, 8, 0)
                 // builds with false and 0xFFFFFFFF.
                 return std::make_shared<BitmapData>(
                     static_cast<int>(a[0]), static_cast<int>(a[1]), a.size() < 3 || a[2] != 0,
                     a.size() < 4 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(a[3]));
             });
}

ClassRegistry& classRegistry() {
    // Needs a current runtime; unlike liveClips, it does not check Runtime::exists first.
    return Runtime::current().state<RuntimeClassRegistry>().registry;
}

const ClassInfo& getDefinitionByName(const std::string& name) {
    return classRegistry().get(name);
}

}  // namespace rt

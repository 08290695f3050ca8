#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "runtime/core/ClassInfo.h"

namespace rt {

// Class lookup by exact, case-sensitive name ("bird", "quorvex_fla.trick1_99",
// "game_fla:按钮上_41", "com.tovik.extensions.GCPlayer"), and which classes have run their class
// initializer. Each runtime has one (see rt::classRegistry()), with the runtime's own classes
// defined from the start under their qualified names ("flash.display.MovieClip" ...), so content
// and extension classes can name them as bases. A registry made here on its own starts empty.
class ClassRegistry {
  public:
    static constexpr const char* OBJECT = "Object";
    static constexpr const char* EVENT_DISPATCHER = "flash.events.EventDispatcher";
    static constexpr const char* DISPLAY_OBJECT = "flash.display.DisplayObject";
    static constexpr const char* INTERACTIVE_OBJECT = "flash.display.InteractiveObject";
    static constexpr const char* DISPLAY_OBJECT_CONTAINER = "flash.display.DisplayObjectContainer";
    static constexpr const char* SPRITE = "flash.display.Sprite";
    static constexpr const char* MOVIE_CLIP = "flash.display.MovieClip";
    static constexpr const char* SHAPE = "flash.display.Shape";
    static constexpr const char* BITMAP = "flash.display.Bitmap";
    static constexpr const char* BITMAP_DATA = "flash.display.BitmapData";
    static constexpr const char* SIMPLE_BUTTON = "flash.display.SimpleButton";
    static constexpr const char* TEXT_FIELD = "flash.text.TextField";

    ClassRegistry() = default;
    ClassRegistry(const ClassRegistry&) = delete;
    ClassRegistry& operator=(const ClassRegistry&) = delete;

    // Defines (or redefines) a class. Errors: an unknown base name throws ReferenceError.
    const ClassInfo& define(const std::string& name, const std::string& baseName,
                            ClassInfo::Factory factory = nullptr);
    // Defines a class built by T's constructor with no arguments.
    template <class T>
    const ClassInfo& define(const std::string& name, const std::string& baseName) {
        return define(name, baseName, [](const ClassArgs&) { return std::make_shared<T>(); });
    }

    const ClassInfo* find(const std::string& name) const;
    // Errors: an unknown name throws ReferenceError "Error #1065: Variable <name> is not defined.".
    const ClassInfo& get(const std::string& name) const;

    // Runs the class initializer of the named class if it has not run in this registry yet, the
    // way a class's static initializer runs once, on its first use. It counts as run from the
    // moment it starts, so a use of the class from within its own initializer does not run it
    // again. Returns whether it ran now.
    bool initializeOnce(const std::string& className, const std::function<void()>& initializer);

  private:
    std::map<std::string, std::unique_ptr<ClassInfo>> classes_;
    std::set<std::string> initialized_;
    // Replaced definitions stay alive: objects and callers may still point at them.
    std::vector<std::unique_ptr<ClassInfo>> replaced_;
};

}  // namespace rt

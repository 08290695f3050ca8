#pragma once

#include <string>

#include "runtime/core/ClassRegistry.h"

namespace rt {

// Defines the runtime's own classes in a registry: Object, EventDispatcher, the display classes
// and BitmapData, under their qualified names (ClassRegistry::MOVIE_CLIP ...).
void defineRuntimeClasses(ClassRegistry& registry);

// The class registry of the current runtime, made with the runtime's own classes on first use.
// Errors: throws std::logic_error when no runtime exists.
ClassRegistry& classRegistry();

// The class defined under exactly this name in the current runtime; see ClassRegistry::get.
const ClassInfo& getDefinitionByName(const std::string& name);

}  // namespace rt
